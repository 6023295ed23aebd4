/*
 * Backs the toolkit tests with one shared log, the per-test set-up and clean-up, and small windows
 * whose handlers write to that log. The log is a function-local static that outlives each test, so
 * the fixture's constructor empties it before any window can add entries. A test then drives a
 * window and compares the joined entries with the expected order.
 */
#include "ToolkitFixture.h"

namespace tktest {

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

std::string Joined() {
  std::string out;
  for (const std::string& entry : Log()) out += (out.empty() ? "" : " ") + entry;
  return out;
}

ToolkitTest::ToolkitTest() {
  Log().clear();
  tk::input::Reset();
  tk::SetHandlerErrorReporter([](const std::string& message) { ADD_FAILURE() << "a handler failed: " << message; });
}

ToolkitTest::~ToolkitTest() {
  // Windows go first, while the clock, host and error reporter still stand; the fixture's members
  // are destroyed only after this body.
  tk::DestroyAllForms();
  host.ExpectAllUsed();
  tk::SetHandlerErrorReporter(nullptr);
}

frmAsk::frmAsk() : Form("frmAsk") {
  cmdAceptar.SetCaption("&OK");
  cmdCancelar.SetCaption("Cancel");
  Load = [this] { Log().push_back("frmAsk.Load"); };
  Activate = [this] {
    ++activations;
    Log().push_back("frmAsk.Activate");
  };
  Unload = [](int&) { Log().push_back("frmAsk.Unload"); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
  cmdCancelar.Click = [this] { cmdCancelar_Click(); };
}

void frmAsk::cmdAceptar_Click() {
  result = txtName.Text();
  tk::Unload(*this);
}

void frmAsk::cmdCancelar_Click() {
  tk::Unload(*this);
}

frmKept::frmKept() : Form("frmKept", tk::FormLifetime::Kept) {
  Load = [this] { ++openings; };
}

frmHost::frmHost() : Form("frmHost") {
  Load = [] { Log().push_back("frmHost.Load"); };
  Activate = [] { Log().push_back("frmHost.Activate"); };
  Deactivate = [] { Log().push_back("frmHost.Deactivate"); };
  Resize = [] { Log().push_back("frmHost.Resize"); };
  MenuArchivo.SetCaption("&Archivo");
  menuAbrir.SetCaption("&Abrir\tCtrl+A");
  menuSalir.SetCaption("&Salir");
  menuAbrir.Click = [] { Log().push_back("menuAbrir_Click"); };
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

void PostDeferredChain(std::vector<int>& ran, int piece, int last) {
  // The vector is captured by reference and must outlive the last call. Each piece posts its
  // successor only when it runs, so 1 to 3 needs three turns.
  tk::PostDeferred([&ran, piece, last] {
    ran.push_back(piece);
    if (piece < last) PostDeferredChain(ran, piece + 1, last);
  });
}

}  // namespace tktest
