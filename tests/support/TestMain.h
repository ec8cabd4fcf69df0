#pragma once

// What the program installs at start-up, as far as the layers a test program tests go.
// The test main runs it after loading the program's resources; a test folder of the
// engine defines it (see its InstallTestedLayers.cpp), the platform's need none.
void InstallTestedLayers();
