#pragma once

// The host of the program's web site, once for the whole program. A literal, so that the
// compiled-in text tables join it into the texts that name the site; code uses
// modPUC::kMakerHost.
#define PELMORAD_MAKER_HOST "www.pelmorad.org"
