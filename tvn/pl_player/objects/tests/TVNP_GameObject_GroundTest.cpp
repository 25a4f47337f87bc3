// The ground object's cell maps over the harbor's own images: materials by
// place, clamping, the default without maps, the tint map's sharing and
// sizes, and the flags value that passes through the ground.
#include "TVNP_HarborObjectsTestSupport.h"

#include "QC_Hash.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "PLP_GroundColor.h"
#include "TVNO_CollisionObject_Heightfield.h"
#include "TVNP_GameObject_Ground.h"

namespace
{
	// The harbor's images: a 513 x 513 grey height image, its material map
	// (one material id per pixel) and a 64 x 32 brush image.
	constexpr const char* locHeight = "maps/harbor/height.tga";
	constexpr const char* locMaterials = "maps/harbor/materials.tga";
	constexpr const char* locSmall = "maps/harbor/explosion_atlas_gety.tga";
}

class TVNP_GameObject_GroundTest : public TVNP_HarborObjectsTest
{
protected:
	// A ground of its own over the map's height grid (the container's is
	// the current one until this one is made).
	std::unique_ptr<TVNP_GameObject_Ground> MakeGround(const char* aColours, const char* aMaterials, const char* aTint)
	{
		auto ground = std::make_unique<TVNP_GameObject_Ground>(nullptr, myMap->GetWidth(), myMap->GetHeight());
		EXPECT_TRUE(ground->Init(aColours, aMaterials, aTint));
		return ground;
	}
	// The grey of the height image's pixel as an opaque tint.
	static u32 Grey(const QC_Image& anImage, s32 anX, s32 aZ)
	{
		const u8 grey = anImage.myData[size_t(anX) + size_t(aZ) * size_t(anImage.myWidth)];
		return 0xFF000000u | (u32(grey) << 16) | (u32(grey) << 8) | u32(grey);
	}
};

TEST_F(TVNP_GameObject_GroundTest, TheMaterialMapNamesTheMaterialUnderEachPlace)
{
	const TVNP_GameObject_Ground& ground = *myMain->GetGround();
	EXPECT_EQ(TVNP_GameObject_Ground::GetCurrent(), &ground);
	EXPECT_EQ(ground.GetMapWidth(), 513);
	struct Case
	{
		f32 myX;
		f32 myZ;
		const char* myMaterial;
	};
	// The hill's rock around sample (300, 200), the lake's sand around
	// (120, 400), default ground elsewhere; samples are 3 units apart and
	// the maps' 513 cells cover 1536 units.
	const Case cases[] = {
		{ 900.0f, 600.0f, "ROCK" },
		{ 360.0f, 1200.0f, "SAND" },
		{ 100.0f, 100.0f, "GROUND_DEFAULT" },
		{ -50.0f, -50.0f, "GROUND_DEFAULT" },
		{ 5000.0f, 5000.0f, "GROUND_DEFAULT" },
		// On row 200 the rock begins at cell 251 (x 749 lies in cell 250, 752
		// in 251).
		{ 749.0f, 600.0f, "GROUND_DEFAULT" },
		{ 752.0f, 600.0f, "ROCK" },
	};
	for (const Case& c : cases)
		EXPECT_EQ(ground.GetMaterialAt(c.myX, c.myZ), QC_HashString(c.myMaterial)) << c.myX << ", " << c.myZ;
	// The main container reports the material of a ground hit.
	QC_Vector3f hit;
	QC_Vector3f normal;
	TVNP_GameObject* object = nullptr;
	u32 material = 0;
	ASSERT_TRUE(myMain->FindClosestHit(QC_Vector3f(900.0f, 300.0f, 600.0f), QC_Vector3f(900.0f, -5.0f, 600.0f), hit, normal, object, material, 0, nullptr));
	EXPECT_EQ(object, myMain->GetGround());
	EXPECT_EQ(material, QC_HashString("ROCK"));
}

TEST_F(TVNP_GameObject_GroundTest, MapsThatDoNotFitFallBackToTheDefaultGroundAndAWhiteTint)
{
	// No map at all: 513 x 513 of the default material.
	std::unique_ptr<TVNP_GameObject_Ground> none = MakeGround(nullptr, nullptr, nullptr);
	EXPECT_EQ(none->GetMapWidth(), 513);
	EXPECT_EQ(none->GetMaterialAt(900.0f, 600.0f), QC_HashString("GROUND_DEFAULT"));
	u32 colour = 0;
	EXPECT_EQ(none->GetMaterialAt(360.0f, 1200.0f, &colour), QC_HashString("GROUND_DEFAULT"));
	EXPECT_EQ(colour, 0xFFFFFFFFu);
	none.reset();

	// A material map of another size than the colour map is ignored; a
	// tint map of another size is reported and stays white.
	myLog.Clear();
	std::unique_ptr<TVNP_GameObject_Ground> mixed = MakeGround(locHeight, locSmall, locSmall);
	EXPECT_EQ(mixed->GetMaterials().Count(), 1);
	EXPECT_EQ(mixed->GetMaterialAt(900.0f, 600.0f, &colour), QC_HashString("GROUND_DEFAULT"));
	EXPECT_EQ(colour, 0xFFFFFFFFu);
	EXPECT_TRUE(mixed->HasSeparateTintMap());
	EXPECT_EQ(myLog.CountContaining("maps/harbor/explosion_atlas_gety.tga has incorrect size"), 1) << myLog.Joined();
}

TEST_F(TVNP_GameObject_GroundTest, ATintNamedLikeTheColourMapInAnyCaseSharesItsColoursClampedAtTheEdges)
{
	QC_Image* image = QC_ImageFactory::LoadImage(locHeight, 8, -1, -1);
	ASSERT_NE(image, nullptr);
	std::unique_ptr<TVNP_GameObject_Ground> shared = MakeGround(locHeight, locMaterials, "MAPS/Harbor/HEIGHT.TGA");
	EXPECT_FALSE(shared->HasSeparateTintMap());
	struct Case
	{
		f32 myX;
		f32 myZ;
		s32 myCellX;
		s32 myCellZ;
	};
	const Case cases[] = {
		{ -40.0f, -3.0f, 0, 0 },
		{ 4000.0f, 2000.0f, 512, 512 },
		{ 900.0f, 600.0f, 300, 200 },
		{ -1.0f, 1535.0f, 0, 512 },
	};
	for (const Case& c : cases)
	{
		u32 colour = 0;
		(void)shared->GetMaterialAt(c.myX, c.myZ, &colour);
		EXPECT_EQ(colour, Grey(*image, c.myCellX, c.myCellZ)) << c.myX << ", " << c.myZ;
	}
	// The ground's own tests: the flags value 16 passes through it.
	TVNP_GameObject_Ground& ground = *myMain->GetGround();
	const QC_Vector3f start(900.0f, 300.0f, 600.0f);
	const QC_Vector3f end(900.0f, -5.0f, 600.0f);
	QC_Vector3f hit;
	QC_Vector3f normal;
	u32 material = 0;
	EXPECT_TRUE(ground.IntersectRay(start, end, hit, normal, material, 0));
	EXPECT_FALSE(ground.IntersectRay(start, end, hit, normal, material, TVNP_GameObject::ourIgnoreGroundFlags));
	EXPECT_TRUE(ground.IsSegmentBlocked(start, end, 0));
	EXPECT_FALSE(ground.IsSegmentBlocked(start, end, TVNP_GameObject::ourIgnoreGroundFlags));
	QC_Image::Delete(image);
}

TEST_F(TVNP_GameObject_GroundTest, TheAutomaticPropsTakeTheCurrentGroundsTintAndWhiteWithoutAGround)
{
	QC_Image* image = QC_ImageFactory::LoadImage(locHeight, 8, -1, -1);
	ASSERT_NE(image, nullptr);
	{
		std::unique_ptr<TVNP_GameObject_Ground> ground = MakeGround(locHeight, locMaterials, locHeight);
		ASSERT_EQ(TVNP_GameObject_Ground::GetCurrent(), ground.get());
		// Beyond the map's edges the nearest edge cell.
		EXPECT_EQ(PLP_GetGroundColor(900.0f, 600.0f), Grey(*image, 300, 200));
		EXPECT_EQ(PLP_GetGroundColor(-30.0f, -30.0f), Grey(*image, 0, 0));
		EXPECT_EQ(PLP_GetGroundColor(9000.0f, 600.0f), Grey(*image, 512, 200));
	}
	// The ground of its own was the current one; with it gone there is none.
	ASSERT_EQ(TVNP_GameObject_Ground::GetCurrent(), nullptr);
	EXPECT_EQ(PLP_GetGroundColor(900.0f, 600.0f), 0xFFFFFFFFu);
	QC_Image::Delete(image);
}
