#include "containers/modPasswords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ArchiveFixture.h"
#include "containers/frmPasswordInput.h"
#include "containers/modManageCompressFiles.h"
#include "core/CoreHooks.h"
#include "core/modMainStartState.h"
#include "core/modPUC.h"
#include "language/CLanguage.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "platform/toolkit/Look.h"
#include "platform/win32/KeyboardState.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"
#include "ui/modColourHelpers.h"

namespace archivetest {
namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

class PasswordTest : public ArchiveTest {
 public:
  std::string Line(const std::string& password) const { return key + " " + modPUC::EncodeString2(password); }

 protected:
  PasswordTest() {
    pmtest::WriteFile(archive, std::string(1000, 'z'));
    key = modManageCompressFiles::GetFileQuickIdText(archive);
    modMainStart::AppConfig.Slot(218) = "0";
  }
  std::string PasswordFile() const { return folder + "/cbps.pmp"; }
  void WriteLines(const Texts& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    pmtest::WriteFile(PasswordFile(), text);
  }
  Texts FileLines() const {
    Texts lines;
    std::string text = Read(PasswordFile());
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find("\r\n", at);
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
  std::string archive = folder + "/locked.cbz";
  std::string key;
};

TEST_F(PasswordTest, RememberedPasswordsFileTable) {
  struct Case {
    const char* name;
    bool fileExists;
    Texts before;  // KEY stands for the archive's key
    bool remember;
    std::function<Texts(const PasswordTest&)> after;
  } cases[] = {
      {"new archive appended",
       true,
       {"123 456789", "no blank here"},
       true,
       [](const PasswordTest& t) {
         return Texts{"123 456789", "no blank here", t.Line("pw")};
       }},
      {"same archive replaced, every line of it",
       true,
       {"KEY 111", "5 555", "KEY 222"},
       true,
       [](const PasswordTest& t) {
         return Texts{t.Line("pw"), "5 555", t.Line("pw")};
       }},
      {"un-ticked removes, others keep their order",
       true,
       {"9 000", "KEY 111", "no blank", "KEY 222"},
       false,
       [](const PasswordTest&) {
         return Texts{"9 000", "no blank"};
       }},
      {"no file and nothing to remember", false, {}, false, nullptr},
      {"no file, remembered", false, {}, true, [](const PasswordTest& t) { return Texts{t.Line("pw")}; }},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(PasswordFile());
    for (std::string& line : c.before) {
      if (line.rfind("KEY", 0) == 0) line.replace(0, 3, key);
    }
    if (c.fileExists) WriteLines(c.before);
    modMainStart::AppConfig.ConfigDirty[218] = false;
    modPasswords::StoreArchivePassword(archive, "pw", c.remember);
    if (c.after) {
      EXPECT_EQ(FileLines(), c.after(*this));
      EXPECT_EQ(fs::status(PasswordFile()).permissions() & fs::perms::all,
                fs::perms::owner_read | fs::perms::owner_write);
    } else {
      EXPECT_FALSE(fs::exists(PasswordFile()));
    }
    EXPECT_EQ(modMainStart::AppConfig.Slot(218), c.remember ? "1" : "0");
    EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[218]);
  }
}

TEST_F(PasswordTest, TheArraysFollowTheFile) {
  WriteLines({"1 111", "bare", key + " 222"});
  modPasswords::ReadSavedPasswords();
  EXPECT_EQ(modMainStart::SavedPasswordKeys, (Texts{"1", "", key}));
  EXPECT_EQ(modMainStart::SavedPasswordValues, (Texts{"111", "", "222"}));
  modPasswords::StoreArchivePassword(archive, "pw", false);
  EXPECT_EQ(modMainStart::SavedPasswordKeys, (Texts{"1", "", ""}));
  EXPECT_EQ(modMainStart::SavedPasswordValues, (Texts{"111", "", ""}));
}

TEST_F(PasswordTest, TheDialogOpensWithTheRememberedPasswordAndOkFocused) {
  WriteLines({"1 111", Line("remembered")});
  modMainStart::AppConfig.Slot(218) = "1";
  host.OnModal<frmPasswordInput>([](frmPasswordInput& dialog) {
    EXPECT_EQ(dialog.Caption(), "locked.cbz");
    EXPECT_EQ(dialog.txtPassword.Text(), "remembered");
    EXPECT_EQ(dialog.txtPassword.PasswordChar(), "*");
    EXPECT_EQ(dialog.chkRemPassw.Value(), tk::vbChecked);
    EXPECT_EQ(dialog.ActiveControl(), &dialog.cmdAceptar);
    EXPECT_EQ(dialog.Label1.Caption(), "This file seems to need a password to open its images");
    tk::input::KeyPress(dialog.cmdAceptar, tk::vk::kEnter);
  });
  modPasswords::AskArchivePassword(archive);
  EXPECT_TRUE(modMainStart::PasswordGiven);
  EXPECT_EQ(modMainStart::ArchivePassword, "remembered");
  EXPECT_EQ(FileLines(), (Texts{"1 111", Line("remembered")}));
}

TEST_F(PasswordTest, TheDialogHasTheCommonLookAndTheProgramsIcon) {
  frmResources& resources = tk::FormOf<frmResources>();
  tk::Load(resources);
  tk::FontSpec common = resources.lblFont.Font();
  common.Name = "Common Sans";
  resources.lblFont.SetFont(common);
  host.OnModal<frmPasswordInput>([&resources](frmPasswordInput& dialog) {
    EXPECT_FALSE(tk::FocusRectsHidden(dialog.hWnd()));
    EXPECT_EQ(dialog.txtPassword.Appearance(), 0);
    EXPECT_EQ(dialog.chkRemPassw.Appearance(), 0);
    EXPECT_EQ(dialog.Label1.Appearance(), 1);  // no border: keeps its look
    EXPECT_EQ(dialog.cmdAceptar.Appearance(), 1);
    EXPECT_EQ(dialog.txtPassword.Font().Name, "Common Sans");
    EXPECT_EQ(dialog.Label1.Font().Name, "Common Sans");
    EXPECT_EQ(dialog.Font().Name, resources.Font().Name);
    ASSERT_NE(dialog.Icon(), nullptr);
    EXPECT_EQ(dialog.Icon()->Width(), 32);
    // The picture at the top left, edged by the window's face colour.
    const tk::PictureRef& padlock = dialog.imgIcon.Picture();
    ASSERT_NE(padlock, nullptr);
    EXPECT_EQ(padlock->Width(), 32);
    EXPECT_EQ(padlock->Height(), 32);
    EXPECT_EQ(padlock->At(0, 0), modColourHelpers::SwapRedBlue(frmResources::TranslateColor(dialog.BackColor())));
    dialog.cmdCancelar.SetValue(true);
  });
  modPasswords::AskArchivePassword(archive);
}

TEST_F(PasswordTest, CancelTouchesNothingButPasswordGiven) {
  WriteLines({Line("old"), "bare"});
  const std::string before = Read(PasswordFile());
  modMainStart::AppConfig.Slot(218) = "1";
  modMainStart::ArchivePassword = "earlier";
  host.OnModal<frmPasswordInput>([](frmPasswordInput& dialog) {
    dialog.txtPassword.SetText("typed");
    dialog.chkRemPassw.SetValue(tk::vbUnchecked);
    dialog.cmdCancelar.SetValue(true);
  });
  modPasswords::AskArchivePassword(archive);
  EXPECT_FALSE(modMainStart::PasswordGiven);
  EXPECT_EQ(modMainStart::ArchivePassword, "earlier");
  EXPECT_EQ(Read(PasswordFile()), before);
  EXPECT_EQ(modMainStart::AppConfig.Slot(218), "1");
  EXPECT_FALSE(modMainStart::AppConfig.ConfigDirty[218]);
}

TEST_F(PasswordTest, KeysOfTheDialog) {
  struct Case {
    const char* name;
    std::function<void(frmPasswordInput&)> play;
    bool given;
  } cases[] = {
      {"OK with an empty box is ignored",
       [](frmPasswordInput& d) {
         d.cmdAceptar.SetValue(true);
         EXPECT_TRUE(d.IsLoaded());
         d.cmdCancelar.SetValue(true);
       },
       false},
      {"Enter in the box presses OK",
       [](frmPasswordInput& d) {
         d.txtPassword.SetText("abc");
         tk::input::KeyPress(d.txtPassword, tk::vk::kEnter);
       },
       true},
      {"Enter on the check box presses OK",
       [](frmPasswordInput& d) {
         d.txtPassword.SetText("abc");
         d.chkRemPassw.SetFocus();
         tk::input::KeyPress(d.chkRemPassw, tk::vk::kEnter);
       },
       true},
      {"Enter on Cancel cancels",
       [](frmPasswordInput& d) {
         d.txtPassword.SetText("abc");
         d.cmdCancelar.SetFocus();
         tk::input::KeyPress(d.cmdCancelar, tk::vk::kEnter);
       },
       false},
      {"Esc cancels",
       [](frmPasswordInput& d) {
         d.txtPassword.SetText("abc");
         tk::input::KeyPress(d.txtPassword, tk::vk::kEscape);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.OnModal<frmPasswordInput>([&c](frmPasswordInput& dialog) {
      EXPECT_EQ(dialog.ActiveControl(), &dialog.txtPassword);
      c.play(dialog);
    });
    modPasswords::AskArchivePassword(archive);
    EXPECT_EQ(modMainStart::PasswordGiven, c.given);
  }
  EXPECT_FALSE(fs::exists(PasswordFile()));
}

TEST_F(PasswordTest, CapsLockWarningFollowsTheKey) {
  int capsLock = 0;
  platform::SetKeyStateSource([&capsLock](int) { return static_cast<int16_t>(capsLock); });
  host.OnModal<frmPasswordInput>([&](frmPasswordInput& dialog) {
    EXPECT_FALSE(dialog.lblBloqMay.Visible());
    capsLock = 1;
    clock.Advance(500);
    tk::DoEvents();
    EXPECT_TRUE(dialog.lblBloqMay.Visible());
    capsLock = 0;
    clock.Advance(500);
    tk::DoEvents();
    EXPECT_FALSE(dialog.lblBloqMay.Visible());
    dialog.cmdCancelar.SetValue(true);
  });
  modPasswords::AskArchivePassword(archive);
  platform::SetKeyStateSource(nullptr);
}

TEST_F(PasswordTest, ARunningSlideshowPausesWhileTheDialogIsOpen) {
  tk::TimerControl& slideshow = tk::FormOf<frmResources>().TimerAutoShow;
  slideshow.SetInterval(100);
  slideshow.SetEnabled(true);
  host.OnModal<frmPasswordInput>([this, &slideshow](frmPasswordInput& dialog) {
    EXPECT_FALSE(slideshow.Enabled());
    EXPECT_EQ(dialog.Owner(), &holder);
    dialog.cmdCancelar.SetValue(true);
  });
  modPasswords::AskArchivePassword(archive);
  EXPECT_TRUE(slideshow.Enabled());
  slideshow.SetEnabled(false);
}

TEST_F(PasswordTest, ThePromptFlashesTheMainWindowAndFollowsAlwaysOnTop) {
  struct Hooks : core::CoreHooks {
    int flashes = 0;
    bool IsAlwaysOnTopChecked() override { return true; }
    core::WindowHandle MainWindow() override { return 7; }
    bool FlashWindow(core::WindowHandle window, uint32_t, uint32_t, uint32_t) override {
      flashes += window == 7;
      return true;
    }
  } coreHooks;
  core::ScopedCoreHooks scoped(coreHooks);
  host.OnModal<frmPasswordInput>([](frmPasswordInput& dialog) {
    EXPECT_TRUE(dialog.Topmost());
    dialog.cmdCancelar.SetValue(true);
  });
  modPasswords::AskArchivePassword(archive);
  EXPECT_EQ(coreHooks.flashes, 1);
}

TEST_F(PasswordTest, ChangingTheLanguageWhileTheDialogIsOpenRelabelsItAtOnce) {
  const struct {
    const char* name;
    int16_t index;
    std::string prompt, password, remember, ok, cancel;
  } kStages[] = {
      {"Spanish", 1, "Este archivo parece necesitar una contraseña para abrir sus imágenes",
       "Contraseña:", "Guardar la contraseña del archivo", "Aceptar", "Cancelar"},
      {"Italian", 3, "Questo file sembra richiedere una password per aprire le sue immagini",
       "Password:", "Salva la password del file", "OK", "Annulla"},
      {"French", 4, "Ce fichier semble demander un mot de passe pour ouvrir ses images",
       "Mot de passe:", "Enregistrer le mot de passe du fichier", "OK", "Annuler"},
      {"German", 5, "Diese Datei braucht offenbar ein Passwort, um ihre Bilder zu öffnen",
       "Passwort:", "Passwort der Datei speichern", "OK", "Abbrechen"},
      {"Czech", 6, "Tento soubor zrejme potrebuje heslo k otevrení obrázku", "Heslo:", "Ulozit heslo souboru", "OK",
       "Zrusit"},
      {"Serbian", 7, "Izgleda da je ovom fajlu potrebna lozinka da bi se otvorile slike",
       "Lozinka:", "Zapamti lozinku fajla", "Prihvati", "Otkazi"},
      {"Dutch", 8, "Dit bestand lijkt een wachtwoord nodig te hebben om de afbeeldingen te openen",
       "Wachtwoord:", "Wachtwoord van het bestand bewaren", "OK", "Annuleren"},
  };
  host.OnModal<frmPasswordInput>([&](frmPasswordInput& dialog) {
    for (const auto& stage : kStages) {
      SCOPED_TRACE(stage.name);
      AppLanguage.SetLanguageSelected(stage.index);
      EXPECT_EQ(dialog.Label1.Caption(), stage.prompt);
      EXPECT_EQ(dialog.Label2.Caption(), stage.password);
      EXPECT_EQ(dialog.chkRemPassw.Caption(), stage.remember);
      EXPECT_EQ(dialog.cmdAceptar.Caption(), stage.ok);
      EXPECT_EQ(dialog.cmdCancelar.Caption(), stage.cancel);
    }
    dialog.cmdCancelar.SetValue(true);
  });
  modPasswords::AskArchivePassword(archive);
  EXPECT_FALSE(modMainStart::PasswordGiven);
}

}  // namespace

}  // namespace archivetest
