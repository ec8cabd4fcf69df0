/*
 * Registers a Qt message sink, static because only its address is passed.
 */
#include "WindowServices.h"

#include "QtMessageSink.h"

void InstallWindowServices()
{
    static QtMessageSink sink;
    SetMessageSink(&sink);
}
