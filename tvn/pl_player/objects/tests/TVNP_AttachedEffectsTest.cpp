// A post effect on a meshed object follows its model: attached where it
// stands, carried along as the model moves and turns, let go and ended when
// the object detaches its effects, and forgotten by the object when the
// effect container deletes it first.
#include "PLP_EffectTestSupport.h"
#include "PL3D_DecalTestModel.h"

#include "PL3D_Rep.h"
#include "PLP_Explosion.h"
#include "TVNP_GameObject_Meshed.h"

#include <cmath>

namespace
{
	// Models without files; the places the explosions are put.
	class PlacingWorld : public PLP_EffectWorld3D
	{
	public:
		PlacingWorld() : PLP_EffectWorld3D(nullptr) {}
		PL3D_Rep* CreateProp(const char*, const QC_Vector3f&, const QC_Matrix33&) override { return new PL3D_Rep(PL3D_Rep::KIND_PROP); }
		void ReleaseRep(PL3D_Rep* aRep, f32) override { delete aRep; }
		void PlaceRep(PL3D_Rep&, const QC_Vector3f& aPosition, f32, f32, f32) override { myPlaces.push_back(aPosition); }
		std::vector<QC_Vector3f> myPlaces;
	};

	class HoldingObject : public TVNP_GameObject_Meshed
	{
	public:
		explicit HoldingObject(PL3D_Rep* aModel) : TVNP_GameObject_Meshed(nullptr), myModel(aModel) {}
		PL3D_Rep* GetModel() const override { return myModel; }
		PL3D_Rep* myModel;
	};
}

class TVNP_AttachedEffectsTest : public PLP_EffectTest
{
};

TEST_F(TVNP_AttachedEffectsTest, APostEffectFollowsTheModelUntilTheObjectLetsItGo)
{
	PlacingWorld world;
	myContainer->GetContext().myWorld = &world;
	// The model stands at (100, 5, 200), turned a quarter about y (its x axis
	// along -z); the representation owns the instance.
	PL3D_DecalTestModels::DecalModel made({});
	PL3D_Rep model(PL3D_Rep::KIND_PROP);
	model.myModel = made.myInstance;
	made.myInstance = nullptr;
	QC_Matrix44& matrix = model.myModel->myMatrix;
	const f32 rows[3][3] = {{0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
	for (s32 r = 0; r < 3; ++r)
		for (s32 c = 0; c < 3; ++c)
			matrix.m[r][c] = rows[r][c];
	matrix.m[3][0] = 100.0f;
	matrix.m[3][1] = 5.0f;
	matrix.m[3][2] = 200.0f;
	HoldingObject object(&model);
	HoldingObject modelless(nullptr);

	// Smoke 2 in front of the model's x axis: (100, 7, 198).
	PLP_Explosion* smoke = PLP_Explosion::Create(myContainer->GetContext(), "smoke.qrb", QC_Vector3f(100.0f, 7.0f, 198.0f), 10.0f);
	ASSERT_NE(smoke, nullptr);
	EXPECT_FALSE(modelless.AttachEffect(*smoke));
	ASSERT_TRUE(object.AttachEffect(*smoke));
	EXPECT_EQ(object.GetAttachedEffects().size(), 1u);
	// Its place relative to the model: 2 along the model's x, 2 up.
	EXPECT_NEAR(smoke->GetPosition().x, 2.0f, 1e-5f);
	EXPECT_NEAR(smoke->GetPosition().y, 2.0f, 1e-5f);
	EXPECT_NEAR(smoke->GetPosition().z, 0.0f, 1e-5f);

	// The model moves 10 east and turns back: the smoke goes with it.
	for (s32 r = 0; r < 3; ++r)
		for (s32 c = 0; c < 3; ++c)
			matrix.m[r][c] = r == c ? 1.0f : 0.0f;
	matrix.m[3][0] = 110.0f;
	EXPECT_TRUE(smoke->Update());
	ASSERT_EQ(world.myPlaces.size(), 1u);
	EXPECT_NEAR(world.myPlaces[0].x, 112.0f, 1e-4f);
	EXPECT_NEAR(world.myPlaces[0].y, 7.0f, 1e-4f);
	EXPECT_NEAR(world.myPlaces[0].z, 200.0f, 1e-4f);

	// Detached, it ends now and stays where it was.
	object.DetachEffects();
	EXPECT_TRUE(object.GetAttachedEffects().empty());
	EXPECT_FALSE(smoke->Update());
	EXPECT_EQ(world.myPlaces.size(), 1u);
	delete smoke;

	// An attached effect deleted first leaves the object's list.
	PLP_Explosion* dust = PLP_Explosion::Create(myContainer->GetContext(), "dust.qrb", QC_Vector3f(100.0f, 7.0f, 198.0f), 10.0f);
	ASSERT_NE(dust, nullptr);
	ASSERT_TRUE(object.AttachEffect(*dust));
	delete dust;
	EXPECT_TRUE(object.GetAttachedEffects().empty());
	myContainer->GetContext().myWorld = &myWorld;
}
