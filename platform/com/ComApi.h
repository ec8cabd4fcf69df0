#pragma once
// What libcorvanecom.so offers to the modules and hosts that link it. Every module is built
// with hidden visibility, so the layer's names must say that they come from this library.
#define CORVANE_COM_API __attribute__((visibility("default")))
