/*
 * Pins down how a material stores its properties: a name holds one value together with its type,
 * and reading it as another type gives a zero value instead of a conversion. The tests also cover
 * the version, which changes when a property is replaced, and cloning, after which the two
 * materials no longer affect each other.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(MaterialTest, PropertiesKeepTheirTypeAndFallBackToZero) {
    Material material("Glow");
    EXPECT_EQ(material.ShaderName(), "Glow");
    material.SetFloat("FresnelPower", 2.5f);
    material.SetInt("Layer", 3);
    material.SetColor("MainColor", Color(2, 0.5f, 0, 1));
    material.SetVector("Offset", Vector4(1, 2, 3, 4));

    EXPECT_FLOAT_EQ(material.GetFloat("FresnelPower"), 2.5f);
    EXPECT_EQ(material.GetInt("Layer"), 3);
    EXPECT_EQ(material.GetColor("MainColor"), Color(2, 0.5f, 0, 1)) << "colours above 1 are kept for glow";
    EXPECT_EQ(material.GetVector("Offset"), Vector4(1, 2, 3, 4));

    // Asked with the wrong type, or for a property that does not exist: the type's zero.
    EXPECT_FLOAT_EQ(material.GetFloat("Layer"), 0.0f);
    // The stored 2.5 is not truncated to 2: a float property simply does not answer as an int.
    EXPECT_EQ(material.GetInt("FresnelPower"), 0);
    EXPECT_EQ(material.GetColor("Offset"), Color::Black());
    EXPECT_EQ(material.GetVector("Missing"), Vector4(0.0f));
    EXPECT_EQ(material.GetTexture("MainColor"), nullptr);
    EXPECT_TRUE(material.HasProperty("Layer"));
    EXPECT_FALSE(material.HasProperty("Missing"));
}

TEST(MaterialTest, SettingAgainReplacesTheValueAndItsTypeAndChangesTheVersion) {
    Material material;
    material.SetFloat("GlowPower", 1.0f);
    uint64_t before = material.Version();
    material.SetColor("GlowPower", Color::White());
    // Only a difference is required, so callers can compare versions for equality but should not
    // count on the size of the step.
    EXPECT_NE(material.Version(), before);
    EXPECT_EQ(material.GetColor("GlowPower"), Color::White());
    // The float 1.0 is gone, since the colour took over the name instead of being kept beside it.
    EXPECT_FLOAT_EQ(material.GetFloat("GlowPower"), 0.0f);
}

TEST(MaterialTest, CloneIsNamedAsAnInstanceAndChangesIndependently) {
    Material original("Glow");
    original.name = "Shape";
    original.SetColor("MainColor", Color(1, 0, 0));
    MaterialPtr clone = original.Clone();

    EXPECT_EQ(clone->name, "Shape (Instance)");
    EXPECT_EQ(clone->ShaderName(), "Glow");
    EXPECT_EQ(clone->GetColor("MainColor"), Color(1, 0, 0));

    // Changes are made on both sides after cloning, so sharing in either direction would show up
    // below.
    clone->SetColor("MainColor", Color(0, 1, 0));
    clone->SetFloat("Extra", 1.0f);
    original.SetFloat("OnlyOriginal", 1.0f);
    EXPECT_EQ(original.GetColor("MainColor"), Color(1, 0, 0));
    EXPECT_FALSE(original.HasProperty("Extra"));
    EXPECT_FALSE(clone->HasProperty("OnlyOriginal"));
}

} // namespace
} // namespace quill
