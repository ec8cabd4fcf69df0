#include "platform/base/CObject.h"
#include "platform/base/RuntimeClassRegistry.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

class Animal : public CObject
{
    DECLARE_DYNAMIC(Animal)
};
IMPLEMENT_DYNAMIC(Animal, CObject)

class Dog : public Animal
{
    DECLARE_SERIAL(Dog)
};
IMPLEMENT_SERIAL(Dog, Animal, 3)

// Declared like Dog and never registered: the registry lasts as long as the process, so
// only a class no case registers shows that declaring a class does not register it.
class Cat : public Animal
{
    DECLARE_SERIAL(Cat)
};
IMPLEMENT_SERIAL(Cat, Animal, 1)

TEST(RuntimeClass, CreationByNameAndKind)
{
    // Nothing registers itself: a class is known by name once registered, and a second
    // registration changes nothing.
    EXPECT_EQ(CRuntimeClass::FromName("Cat"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("Cat"), nullptr);
    RegisterRuntimeClass(RUNTIME_CLASS(Dog));
    RegisterRuntimeClass(RUNTIME_CLASS(Animal));
    RegisterRuntimeClass(RUNTIME_CLASS(Dog));
    EXPECT_EQ(CRuntimeClass::FromName("Dog"), RUNTIME_CLASS(Dog));

    std::unique_ptr<CObject> dog(CRuntimeClass::CreateObject("Dog"));
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->GetRuntimeClass(), RUNTIME_CLASS(Dog));
    EXPECT_TRUE(dog->IsKindOf(RUNTIME_CLASS(Animal)));
    EXPECT_TRUE(dog->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_TRUE(dog->IsSerializable());
    EXPECT_EQ(RUNTIME_CLASS(Dog)->m_wSchema, 3u);
    EXPECT_EQ(RUNTIME_CLASS(Dog)->m_nObjectSize, int(sizeof(Dog)));

    // Names are exact; a class without a factory cannot be created.
    EXPECT_EQ(CRuntimeClass::CreateObject("dog"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("Animal"), nullptr);
    EXPECT_FALSE(RUNTIME_CLASS(Animal)->IsDerivedFrom(RUNTIME_CLASS(Dog)));
}

} // namespace
