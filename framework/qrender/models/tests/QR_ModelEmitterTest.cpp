// Emitter references of model files, with the particle definitions of the
// particle tests' fixtures.
#include "QR_ParticleTestWorld.h"
#include "QR_TemplateObject.h"

#include <gtest/gtest.h>

#include <string>

// Loads a model with four emitter references and checks their start offsets, then checks that a
// model whose emitter cannot be had is refused as a whole and leaves no template behind.
TEST(QR_ModelEmitters, ReferencesOnOneBoneAndAnimationStartATenthOfASecondApart)
{
	QR_ParticleTestWorld world;
	const std::string folder = TVN_MODEL_FIXTURES;
	QR_TemplateObject* shape = QR_TemplateObject::GetTemplate((folder + "/emitters.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(shape, nullptr);
	ASSERT_EQ(shape->myEmitterCount, 4u);
	// The count runs separately for each bone and animation: the third emitter, on bone 3, starts
	// again at 0, and the fourth carries on from the second with 0.2.
	const f32 expected[4] = {0.0f, 0.1f, 0.0f, 0.2f};
	for (u32 e = 0; e < 4; ++e)
	{
		EXPECT_NE(shape->myEmitters[e].myData, nullptr);
		EXPECT_FLOAT_EQ(shape->myEmitters[e].myStartOffset, expected[e]) << e;
	}
	EXPECT_EQ(shape->myEmitters[2].myBoneIndex, 3);
	QR_TemplateObject::Release(shape);

	EXPECT_EQ(QR_TemplateObject::GetTemplate((folder + "/emitter_missing.qrb").c_str(), QR_LOADFLAG_ALL), nullptr);
	EXPECT_EQ(QR_TemplateObject::GetTemplateCount(), 0);
}
