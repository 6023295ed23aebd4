// Routines of the main window whose own work belongs to parts of the program still to come.
// Each does the least that keeps the window working; its real body replaces it here.
#include "core/modMainStart.h"
#include "mainwindow/WindowSteps.h"
#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Screen.h"
#include "ui/CoolMenu.h"
#include "ui/frmResources.h"

