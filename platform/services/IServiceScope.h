#pragma once
// The scope of services a window works in: what a seam asks whether its service is there.
// The layers above give it its members (the application's environment is one); down here
// it is only passed along, from the frame that owns a command router to the seams its
// commands reach, so that each window's commands follow what its own scope offers.
class IServiceScope
{
public:
    IServiceScope(const IServiceScope&) = delete;
    IServiceScope& operator=(const IServiceScope&) = delete;

protected:
    IServiceScope() = default;
    virtual ~IServiceScope() = default;
};
