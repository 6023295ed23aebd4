#pragma once

#include <memory>

#include "core/modMainStartState.h"
#include "platform/toolkit/FileControls.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/ListBox.h"
#include "platform/toolkit/TimerControl.h"

// The hidden resource window, kept with its controls until the program ends. Its hidden lists
// are the program's shared data stores: the page list, the work lists that the folder and
// archive listers fill before the natural sort, and the pages a range text chose. The object
// serves its page list as the core's FileList() for as long as it lives.
class frmResources : public tk::Form {
 public:
  frmResources();
  ~frmResources() override;

  // The page list: one entry per page (full paths while images are open, else entry names);
  // its tag is the container's path.
  tk::ListBox ListFilesToLoad{this, "ListFilesToLoad"};
  // What a lister collected (full paths or archive entry names), before the natural sort.
  tk::ListBox ListInputAux{this, "ListInputAux"};
  // The natural sort's work items. SortListNatural places them in collated order itself, since
  // the list's own sorted order is not the locale's.
  tk::ListBox ListAuxOrdenada{this, "ListAuxOrdenada"};
  // The pages a range text chose (print and extraction jobs); its tag is the page list's.
  tk::ListBox CustomFileSource{this, "CustomFileSource"};
  // The image files of one folder, names only, dot-files included.
  tk::FileListBox FileSourceFolderCommand{this, "FileSourceFolderCommand"};
  // The queue of images handed in from outside; off until the path opener starts it.
  tk::TimerControl timerVerImagEncoladas{this, "timerVerImagEncoladas"};

 private:
  std::unique_ptr<modMainStart::IFileList> fileList_;
};
