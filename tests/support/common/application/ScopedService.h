#pragma once
// Gives a service to an environment while the object lives; what the environment found
// before comes back when it goes.
#include "common/application/kEnvironment.h"

template <class Service>
class ScopedService
{
public:
    ScopedService(kEnvironment& environment, Service* service)
        : m_environment(environment), m_previous(environment.Provide<Service>(service))
    {
    }
    ~ScopedService() { m_environment.Provide<Service>(m_previous); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    kEnvironment& m_environment;
    Service* m_previous;
};
