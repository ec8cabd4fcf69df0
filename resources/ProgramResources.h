#pragma once
// Fills the string table and registers the program's own cursors, menus, dialogs,
// accelerators, bitmaps and toolbars from the resources
// compiled into the program. Called once at start-up, before anything loads a text or a
// cursor; calling it again puts back any entry that was replaced meanwhile.
void LoadProgramResources();
// Registers the program's menus alone (part of LoadProgramResources).
void LoadProgramMenus();
// Registers the program's dialog templates alone (part of LoadProgramResources).
void LoadProgramDialogs();
// Registers the program's accelerator tables alone (part of LoadProgramResources).
void LoadProgramAccelerators();
// Registers the program's bitmaps and toolbars alone (part of LoadProgramResources).
void LoadProgramBitmaps();
