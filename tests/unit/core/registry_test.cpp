/*
 * Checks the list of effect factories and the creation of effects by id. A factory links itself at
 * the head when constructed and leaves when unlinked or destroyed, so the order of declaration
 * decides the order of the list. CreateEffect gives the new effect the id and duration asked for,
 * or returns null when no factory has that id. Each test declares an IsolatedRegistry before its
 * factories, so that it outlives them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/effect_class.h"
#include "support/core/isolated_registry.h"

namespace {

// The registry does not care which ids it holds: plain numbers read best here.
EffectClassId Id(int number) { return EffectClassId{number}; }

class TestClass : public CEffectClass {
 public:
  explicit TestClass(int number) : id(Id(number)) {}
  EffectClassId GetId() override { return id; }
  CEffect* Create() override { return new CEffect(); }
  char* GetName(char* buffer) override { return CopyEffectClassName(buffer, name.c_str()); }
  size_t GetSize() override { return sizeof(CEffect); }
  EffectClassId id;
  std::string name = "CTest";
};

// An effect with the wrong id counts as not created; deleting null does nothing.
bool Creates(int number) {
  CEffect* effect = CreateEffect(Id(number), 1.0f);
  bool made = effect && effect->id == Id(number);
  delete effect;
  return made;
}

TEST(Registry, LinksAtTheFrontInReverseOrder) {
  IsolatedRegistry isolated;
  TestClass a(1), b(2), c(3);
  EXPECT_EQ(CEffectClass::registryHead, &c);
  EXPECT_EQ(c.next, &b);
  EXPECT_EQ(b.next, &a);
  EXPECT_EQ(a.next, nullptr);
  EXPECT_EQ(a.prev, &b);
  EXPECT_EQ(c.prev, nullptr);
}

TEST(Registry, UnlinkingHeadMiddleOrTailKeepsTheRestReachable) {
  struct Case {
    const char* which;
    int removed;  // index into the three factories; 2 is the head
  };
  for (Case test : {Case{"tail", 0}, Case{"middle", 1}, Case{"head", 2}}) {
    IsolatedRegistry isolated;
    // The elements are built in place and in index order, so the list runs 3, 2, 1 and its links
    // point into this array.
    TestClass classes[3] = {TestClass(1), TestClass(2), TestClass(3)};
    classes[test.removed].Unlink();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Creates(i + 1), i != test.removed) << test.which << " id " << i + 1;
    }
    int count = 0;
    for (CEffectClass* f = CEffectClass::registryHead; f; f = f->next) {
      // The walk itself follows only `next`; this checks that `prev` leads back.
      if (f->next) {
        EXPECT_EQ(f->next->prev, f) << test.which;
      }
      ++count;
    }
    EXPECT_EQ(count, 2) << test.which;
  }
}

TEST(Registry, UnlinkingAnUnlinkedObjectChangesNothing) {
  IsolatedRegistry isolated;
  TestClass a(1), b(2);
  TestClass loose(3);
  loose.Unlink();
  // Construction linked it and the first call took it out, so this one finds it already out.
  loose.Unlink();
  EXPECT_EQ(CEffectClass::registryHead, &b);
  EXPECT_EQ(b.next, &a);
  EXPECT_TRUE(Creates(1));
  EXPECT_TRUE(Creates(2));
}

TEST(Registry, DestroyedFactoriesLeaveTheList) {
  IsolatedRegistry isolated;
  TestClass kept(1);
  { TestClass gone(2); }
  EXPECT_EQ(CEffectClass::registryHead, &kept);
  EXPECT_EQ(kept.prev, nullptr);
  EXPECT_FALSE(Creates(2));
}

TEST(CreateEffect, SetsIdAndDurationOrGivesNone) {
  IsolatedRegistry isolated;
  TestClass five(5);
  CEffect* effect = CreateEffect(Id(5), 3.0f);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->id, Id(5));
  EXPECT_EQ(effect->remainingTime, 3.0f);
  EXPECT_FALSE(effect->ending);
  delete effect;
  // 16 is EffectClassId::None and -1 lies below the ids; 4 is a real id without a factory here.
  for (int missing : {16, -1, 4}) EXPECT_EQ(CreateEffect(Id(missing), 1.0f), nullptr) << missing;
}

TEST(GetName, AlwaysTerminatesAtIndex256) {
  IsolatedRegistry isolated;
  TestClass factory(1);
  // Below the limit, exactly at it and beyond it: 300 characters are cut to 256.
  for (size_t length : {5u, 256u, 300u}) {
    factory.name = std::string(length, 'x');
    char buffer[300];
    std::memset(buffer, 'y', sizeof buffer);
    factory.GetName(buffer);
    EXPECT_EQ(buffer[256], '\0') << length;
    EXPECT_EQ(std::strlen(buffer), std::min<size_t>(length, 256)) << length;
  }
}

}  // namespace
