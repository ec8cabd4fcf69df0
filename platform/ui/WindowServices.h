#pragma once
// The window layer's implementations of the services the engine asks for: Qt message
// boxes (the blocking parts go through BlockingUi(), whose default is Qt's). Run by the
// program at start-up.
void InstallWindowServices();
