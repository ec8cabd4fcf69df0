#pragma once
// Fills the string table and registers the program's own cursors from the resources
// compiled into the program. Called once at start-up, before anything loads a text or a
// cursor; calling it again puts back any entry that was replaced meanwhile.
void LoadProgramResources();
// Registers the program's menus alone (part of LoadProgramResources).
void LoadProgramMenus();
// Registers the program's dialog templates alone (part of LoadProgramResources).
void LoadProgramDialogs();
