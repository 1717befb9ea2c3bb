#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "core/effect_class.h"
#include "tests/support/render/recorded_display.h"

namespace {

// This program links the effects the way the executable does; nothing here
// names an effect class, so each one is found only if its factory's static
// initialiser ran.
TEST(FactoryRegistration, EveryBuiltEffectClassIsFoundById) {
  const rendertest::RecordedDisplay display;  // the effects make their resources
  struct Row {
    EffectClassId id;
    const char* name;
  };
  const Row built[] = {
      {EffectClassId::Loading, "CLoading"},         {EffectClassId::Background, "CBackground"},
      {EffectClassId::QarnLogo, "CQarnLogo"},       {EffectClassId::UKLogo, "CUKLogo"},
      {EffectClassId::MainLogo, "CMainLogo"},       {EffectClassId::Logo08, "C08Logo"},
      {EffectClassId::Strip, "CStrip"},             {EffectClassId::Logo3D, "C3DLogo"},
      {EffectClassId::Arrow, "CArrow"},             {EffectClassId::LittleArrow, "CLittleArrow"},
      {EffectClassId::VoxelCubes, "CVoxelCubes"},   {EffectClassId::Scroller, "CScroller"},
      {EffectClassId::ZoomText, "CZoomText"},       {EffectClassId::RGBSplit, "CRGBSplit"},
      {EffectClassId::Wireframe, "CWireframe"},     {EffectClassId::InfoText, "CInfoText"},
  };
  // Every id below None, each once.
  ASSERT_EQ(std::size(built), static_cast<size_t>(EffectClassId::None));
  for (size_t i = 0; i < std::size(built); ++i) ASSERT_EQ(built[i].id, static_cast<EffectClassId>(i));
  for (const Row& row : built) {
    CEffectClass* found = nullptr;
    for (CEffectClass* f = CEffectClass::registryHead; f; f = f->next) {
      if (f->GetId() == row.id) {
        EXPECT_EQ(found, nullptr) << "two factories with id " << static_cast<int>(row.id);
        found = f;
      }
    }
    ASSERT_NE(found, nullptr) << row.name;
    char name[257];
    EXPECT_STREQ(found->GetName(name), row.name);
    CEffect* effect = CreateEffect(row.id, 2.5f);
    ASSERT_NE(effect, nullptr) << row.name;
    EXPECT_EQ(effect->id, row.id);
    EXPECT_EQ(effect->remainingTime, 2.5f);
    EXPECT_GE(found->GetSize(), sizeof(CEffect));
    delete effect;
  }
}

}  // namespace
