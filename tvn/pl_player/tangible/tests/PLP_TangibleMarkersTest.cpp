// The in-world markers the interface draws on the terrain: the lines and
// rings it hands the renderer for the playfield border and its fades, the
// attack area and its fade, the range rings growing out, the forest border
// around a point and the line-of-fire ring of one unit (with a building's
// line tests left as they were).
#include "PLP_Building.h"
#include "PLP_BuildingContainer.h"
#include "PLP_MultipleShooter.h"
#include "PLP_Shooter.h"
#include "PLP_TangibleTestSupport.h"
#include "PLCO_DataDirectory.h"
#include "QC_Hash.h"
#include "QR_Console.h"
#include "TVNO_PropTypeSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
	struct Line
	{
		QC_Vector3f myFrom;
		QC_Vector3f myTo;
		u32 myColor;
	};
	struct Ring
	{
		QC_Vector3f myCentre;
		f32 myRadius;
		f32 myWidth;
		u32 myColor;
	};

	u32 locAlpha(u32 aColor)
	{
		return aColor >> 24;
	}

	class PLP_TangibleMarkersTest : public PLP_TangibleTest
	{
	protected:
		void SetUp() override
		{
			PLP_TangibleTest::SetUp();
			if (HasFatalFailure())
				return;
			myForest.assign(512 * 512, 0);
			Rebuild(nullptr);
			QI_Time::ourCurrentTime = 100.0f;
		}
		void TearDown() override
		{
			myUI.reset();
			myBuildings.reset();
			myTypes.reset();
			PLP_TangibleTest::TearDown();
		}
		void Rebuild(PLP_BuildingContainer* aBuildings)
		{
			myUI.reset();
			PLP_TangibleUI::Links links = MakeLinks();
			links.myBuildings = aBuildings;
			links.myDrawGroundLine = [this](const QC_Vector3f& aFrom, const QC_Vector3f& aTo, f32, u32 aColor, QR_SurfaceInstance*) {
				myLines.push_back({ aFrom, aTo, aColor });
			};
			links.myDrawGroundRing = [this](const QC_Vector3f& aCentre, f32 aRadius, f32 aWidth, u32 aColor, QR_SurfaceInstance*) {
				myRings.push_back({ aCentre, aRadius, aWidth, aColor });
			};
			links.myForestCell = [this](s32 aColumn, s32 aRow) { return myForest[size_t(aRow) * 512 + size_t(aColumn)]; };
			links.myTraceSegment = [this](const QC_Vector3f& aFrom, const QC_Vector3f& aTo, u32 aFlags, const PLP_Unit*,
									   QC_Vector3f& aHit) { return myTrace ? myTrace(aFrom, aTo, aFlags, aHit) : s32(PLP_TangibleUI::TRACE_NONE); };
			myUI = PLP_TangibleUI::Create(links, nullptr, nullptr, "group.nif", "building.nif", 20.0f);
			ASSERT_NE(myUI, nullptr);
			myUI->myPlayfieldBorder.myTime = 0.5f;
			myUI->myPlayfieldBorder.myColor = 0x00FFFFFFu;
			myUI->myForestBorder.myColor = 0x0000FF00u;
			myUI->myForestBorder.myWidth = 0.5f;
		}
		// One drawn frame after the interface's update.
		void Frame(f32 aSeconds)
		{
			QI_Time::ourElapsedTime = aSeconds;
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + aSeconds;
			myLines.clear();
			myRings.clear();
			myUI->Draw();
		}
		// The interface's update, then its drawing, aSeconds later.
		void UpdateAndFrame(f32 aSeconds)
		{
			QI_Time::ourElapsedTime = aSeconds;
			(void)myUI->Update();
			QI_Time::ourElapsedTime = 0.0f;
			Frame(0.0f);
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + aSeconds;
		}
		f32 WeaponRange(const PLP_Unit& aUnit) const
		{
			const PLP_Shooter* weapon = aUnit.GetMultipleShooter() ? aUnit.GetMultipleShooter()->GetCurrentShooter() : nullptr;
			return weapon && weapon->GetCurrentAmmo() ? weapon->GetCurrentAmmo()->myMaxRange * PLP_Shooter::ourWeaponRangeFactor : 0.0f;
		}
		// The polyline's points (x, y, z each) as points.
		std::vector<QC_Vector3f> Polyline() const
		{
			const std::vector<f32>& flat = myUI->GetLineOfFirePolyline();
			std::vector<QC_Vector3f> points;
			for (size_t i = 0; i + 2 < flat.size(); i += 3)
				points.emplace_back(flat[i], flat[i + 1], flat[i + 2]);
			return points;
		}

		std::vector<u8> myForest;
		std::vector<Line> myLines;
		std::vector<Ring> myRings;
		std::function<s32(const QC_Vector3f&, const QC_Vector3f&, u32, QC_Vector3f&)> myTrace;
		std::unique_ptr<TVNO_BuildingTypeSet> myTypes;
		std::unique_ptr<PLP_BuildingContainer> myBuildings;
	};
}

// Raised, the border fades in over its fade time and stays; lowered, it
// fades out over the same time and is gone.
TEST_F(PLP_TangibleMarkersTest, ThePlayfieldBorderFadesInWhenRaisedAndOutAfterThePointerStopsAskingForIt)
{
	Frame(0.1f);
	EXPECT_TRUE(myLines.empty());
	myUI->RaisePlayfieldBorder();
	Frame(0.25f);
	ASSERT_EQ(myLines.size(), 4u);
	EXPECT_EQ(locAlpha(myLines[0].myColor), 128u);
	EXPECT_EQ(myLines[0].myFrom.x, 0.0f);
	EXPECT_EQ(myLines[1].myFrom.x, 1536.0f);
	myUI->RaisePlayfieldBorder();
	Frame(0.3f);
	EXPECT_EQ(locAlpha(myLines[0].myColor), 255u);
	myUI->LowerPlayfieldBorder();
	Frame(0.125f);
	ASSERT_EQ(myLines.size(), 4u);
	EXPECT_EQ(locAlpha(myLines[0].myColor), 191u);
	Frame(0.5f);
	EXPECT_TRUE(myLines.empty());
	EXPECT_FALSE(myUI->IsPlayfieldBorderRaised());
}

// Aimed, the attack area is an opaque ring; after the click it fades from
// opaque to invisible in 0.75 s, 0.5 smaller.
TEST_F(PLP_TangibleMarkersTest, TheAttackAreaFadesOutIn075SecondsAfterTheClick)
{
	myUI->ShowAttackArea(QC_Vector3f(700.0f, 0.0f, 760.0f), 2.5f);
	Frame(0.0f);
	ASSERT_EQ(myRings.size(), 1u);
	EXPECT_EQ(myRings[0].myColor, 0xFF750E0Eu);
	EXPECT_FLOAT_EQ(myRings[0].myRadius, 2.5f);
	EXPECT_FLOAT_EQ(myRings[0].myWidth, 0.4f);
	// The click's frame: opaque, 0.5 smaller; then each update lowers it.
	myUI->FadeAttackArea();
	Frame(0.0f);
	ASSERT_EQ(myRings.size(), 1u);
	EXPECT_EQ(locAlpha(myRings[0].myColor), 255u);
	EXPECT_FLOAT_EQ(myRings[0].myRadius, 2.0f);
	UpdateAndFrame(0.375f);
	ASSERT_EQ(myRings.size(), 1u);
	EXPECT_EQ(locAlpha(myRings[0].myColor), 128u);
	UpdateAndFrame(0.375f);
	EXPECT_TRUE(myRings.empty());
	EXPECT_FALSE(myUI->IsAttackAreaShown());
}

// The rings grow out from the selection's centre over their animation
// times, and start again when they were off for a frame.
TEST_F(PLP_TangibleMarkersTest, TheRangeRingsGrowOutToTheWeaponRanges)
{
	mySelection.myCentre = QC_Vector3f(500.0f, 0.0f, 500.0f);
	mySelection.myMinRange = 10.0f;
	mySelection.myMaxRange = 80.0f;
	myUI->myMinRangeBorder.myTime = 0.0f;
	myUI->myMaxRangeBorder.myTime = 1.0f;
	myUI->myMaxRangeBorder.myColor = 0x000000FFu;
	(void)myUI->Update();
	myUI->ShowRangeRings();
	Frame(0.5f);
	ASSERT_EQ(myRings.size(), 2u);
	EXPECT_FLOAT_EQ(myRings[0].myRadius, 10.0f);
	EXPECT_FLOAT_EQ(myRings[1].myRadius, 40.0f);
	EXPECT_EQ(myRings[1].myColor, 0xFF0000FFu);
	(void)myUI->Update();
	myUI->ShowRangeRings();
	Frame(1.0f);
	EXPECT_FLOAT_EQ(myRings[1].myRadius, 80.0f);
	// A frame without them: they grow again.
	(void)myUI->Update();
	Frame(0.1f);
	EXPECT_TRUE(myRings.empty());
	(void)myUI->Update();
	myUI->ShowRangeRings();
	Frame(0.25f);
	EXPECT_FLOAT_EQ(myRings[1].myRadius, 20.0f);
}

// A forest's edges near the point are drawn fading with the distance to
// each cell, their direction by the side the forest lies on; 24 units or
// more away an edge is invisible.
TEST_F(PLP_TangibleMarkersTest, TheForestBorderFadesWithTheDistanceFromThePoint)
{
	// Forest on the cells of columns 100 and up, rows 0 to 511.
	for (s32 r = 0; r < 512; ++r)
		for (s32 c = 100; c < 512; ++c)
			myForest[size_t(r) * 512 + size_t(c)] = 200;
	const QC_Vector3f point(3.0f * 97.0f, 0.0f, 3.0f * 200.0f);
	myUI->DrawForestBorder(point);
	// Rows 192 to 207: one edge line each, at x = 3 * 100 - 1.5.
	ASSERT_EQ(myLines.size(), 16u);
	for (const Line& line : myLines)
	{
		EXPECT_FLOAT_EQ(line.myFrom.x, 298.5f);
		EXPECT_FLOAT_EQ(line.myTo.x, 298.5f);
		// The forest cell's own edge runs from -z to +z.
		EXPECT_LT(line.myFrom.z, line.myTo.z);
	}
	struct Case
	{
		s32 myRow;
		u32 myAlpha;
	};
	// The cell centre (300, 3r) against the point (291, 600).
	for (const Case& c : { Case{ 200, 160u }, Case{ 207, 13u }, Case{ 192, 0u } })
	{
		const f32 z = 3.0f * f32(c.myRow) + 1.5f - 0.25f;
		const auto it = std::find_if(myLines.begin(), myLines.end(), [z](const Line& aLine) { return std::fabs(aLine.myTo.z - z) < 0.01f; });
		ASSERT_NE(it, myLines.end()) << c.myRow;
		EXPECT_EQ(locAlpha(it->myColor), c.myAlpha) << c.myRow;
	}
	// Open ground on the forest's side of the block: the edge runs the
	// other way.
	for (s32 r = 0; r < 512; ++r)
		for (s32 c = 0; c < 512; ++c)
			myForest[size_t(r) * 512 + size_t(c)] = c < 100 ? 200 : 0;
	myLines.clear();
	myUI->DrawForestBorder(point);
	ASSERT_EQ(myLines.size(), 16u);
	EXPECT_GT(myLines[0].myFrom.z, myLines[0].myTo.z);
}

// One selected squad over open flat ground: 36 points at the weapon's range;
// without a weapon the ring has radius 0; a blocked sector gets points
// inserted along its edges.
TEST_F(PLP_TangibleMarkersTest, TheLineOfFireRingFollowsTheWeaponRangeAndIsCutWhereTheShotIsBlocked)
{
	PLP_Unit* unit = Place(1, "pierRifles", 700.0f, 700.0f, 3);
	ASSERT_NE(unit, nullptr);
	mySelection.mySquads = { 3 };
	const f32 range = WeaponRange(*unit);
	ASSERT_GT(range, 20.0f);
	myUI->BuildLineOfFireBorder();
	std::vector<QC_Vector3f> points = Polyline();
	ASSERT_EQ(points.size(), 36u);
	for (const QC_Vector3f& p : points)
	{
		EXPECT_NEAR(std::hypot(p.x - 700.0f, p.z - 700.0f), range, 0.01f);
		EXPECT_FLOAT_EQ(p.y, 2.0f);
	}
	myUI->DrawLineOfFireBorder();
	EXPECT_EQ(myLines.size(), 36u);

	// A wall 10 units east of the unit stops every shot towards it.
	myTrace = [](const QC_Vector3f& aFrom, const QC_Vector3f& aTo, u32, QC_Vector3f& aHit) {
		if (aTo.x <= 710.0f)
			return s32(PLP_TangibleUI::TRACE_NONE);
		const f32 t = (710.0f - aFrom.x) / (aTo.x - aFrom.x);
		aHit = QC_Vector3f(710.0f, aFrom.y + (aTo.y - aFrom.y) * t, aFrom.z + (aTo.z - aFrom.z) * t);
		return s32(PLP_TangibleUI::TRACE_OBJECT);
	};
	myUI->BuildLineOfFireBorder();
	points = Polyline();
	EXPECT_GT(points.size(), 36u);
	EXPECT_LE(points.size(), 36u + 63u);
	for (const QC_Vector3f& p : points)
		EXPECT_LE(p.x, 710.01f);

	// No weapon: a ring of radius 0 around the unit.
	mySelection.mySquads = { 3, 4 };
	myUI->BuildLineOfFireBorder();
	EXPECT_TRUE(Polyline().empty());
	// The beacon carries no weapon.
	PLP_Unit* unarmed = Place(2, "lighthouseBeacon", 300.0f, 300.0f, 5);
	ASSERT_NE(unarmed, nullptr);
	ASSERT_EQ(WeaponRange(*unarmed), 0.0f);
	mySelection.mySquads = { 5 };
	myTrace = nullptr;
	myUI->BuildLineOfFireBorder();
	points = Polyline();
	ASSERT_EQ(points.size(), 36u);
	for (const QC_Vector3f& p : points)
		EXPECT_NEAR(std::hypot(p.x - 300.0f, p.z - 300.0f), 0.0f, 0.01f);
}

// A selected garrison's ring is traced from its first resident with the
// building's line tests off, and leaves the building's count as it was,
// frame after frame.
TEST_F(PLP_TangibleMarkersTest, AGarrisonsRingLeavesItsBuildingsLineTestsAsTheyWere)
{
	myTypes.reset(TVNO_BuildingTypeSet::Create(&myBuilder->GetMission(), PLCO_DataDirectory::GetInstance()->GetDataRoot()));
	ASSERT_NE(myTypes, nullptr);
	myBuildings = std::make_unique<PLP_BuildingContainer>(nullptr, nullptr, nullptr, myBuilder->GetMission());
	ASSERT_TRUE(myBuildings->Init(*myTypes));
	PLP_Building* office = myBuildings->FindBuilding(s32(QC_HashString("harborOffice")));
	ASSERT_NE(office, nullptr);
	Rebuild(myBuildings.get());
	const QC_Vector3f& at = *office->GetPosition();
	const u16 ids[] = { 10, 11 };
	for (u16 id : ids)
		ASSERT_NE(Place(id, "pierRifles", at.x, at.z, 3), nullptr);
	office->AddOccupants(ids, 2);
	myUI->SelectBuilding(office);
	const s32 before = office->GetIgnoreLineTestsCount();
	s32 during = -1;
	myTrace = [&during, office](const QC_Vector3f&, const QC_Vector3f&, u32, QC_Vector3f&) {
		during = office->GetIgnoreLineTestsCount();
		return s32(PLP_TangibleUI::TRACE_NONE);
	};
	myHeld = { "SHOW_ALL_HEALTH_MARKERS" };
	for (s32 frame = 0; frame < 3; ++frame)
		Frame(0.05f);
	EXPECT_EQ(during, before + 1);
	EXPECT_EQ(office->GetIgnoreLineTestsCount(), before);
	EXPECT_EQ(Polyline().size(), 36u);
	EXPECT_EQ(myLines.size(), 36u);
}

// With squads selected, pointing past the map's edge raises the playfield
// border, in the default pointer and in the move mode; pointing back onto
// the map lets it fade out.
TEST_F(PLP_TangibleMarkersTest, PointingOffThePlayfieldRaisesItsBorderAndPointingBackLetsItFade)
{
	ASSERT_NE(Place(1, "pierRifles", 700.0f, 700.0f, 3), nullptr);
	mySelection.mySquads = { 3 };
	struct Case
	{
		const char* myName;
		s32 myOrderMode;
	};
	for (const Case& c : { Case{ "default pointer", PLP_TangibleUI::NO_ORDER_MODE }, Case{ "move mode", PLP_TangibleUI::ORDER_MODE_MOVE } })
	{
		myOrderMode = c.myOrderMode;
		PointAt(1700.0f, 700.0f);
		Step();
		EXPECT_TRUE(myUI->IsPlayfieldBorderRaised()) << c.myName;
		EXPECT_EQ(myUI->GetCursorKind(), PLP_TangibleUI::CURSOR_MOVE_NOT_ALLOWED) << c.myName;
		PointAt(700.0f, 720.0f);
		Step();
		EXPECT_FALSE(myUI->IsPlayfieldBorderRaised()) << c.myName;
		// Fading out: drawn, no longer opaque.
		Frame(0.1f);
		ASSERT_EQ(myLines.size(), 4u) << c.myName;
		EXPECT_LT(locAlpha(myLines[0].myColor), 255u) << c.myName;
		Frame(1.0f);
		EXPECT_TRUE(myLines.empty()) << c.myName;
	}
	// Nothing selected: no border.
	myOrderMode = PLP_TangibleUI::NO_ORDER_MODE;
	mySelection.mySquads.clear();
	PointAt(1700.0f, 700.0f);
	Step();
	EXPECT_FALSE(myUI->IsPlayfieldBorderRaised());
}

// The force attack aimed at the ground: its area and the selection's two
// range rings are drawn, and after the click the area fades while the mode
// is left.
TEST_F(PLP_TangibleMarkersTest, TheForceAttackDrawsItsAreaAndTheRangeRings)
{
	ASSERT_NE(Place(1, "pierRifles", 700.0f, 700.0f, 3), nullptr);
	mySelection.mySquads = { 3 };
	mySelection.myCentre = QC_Vector3f(700.0f, 0.0f, 700.0f);
	mySelection.myMinRange = 5.0f;
	mySelection.myMaxRange = 60.0f;
	myOrderMode = PLP_TangibleUI::ORDER_MODE_FORCE_ATTACK;
	PointAt(720.0f, 700.0f);
	Step();
	Frame(0.0f);
	ASSERT_EQ(myRings.size(), 3u);
	EXPECT_EQ(myRings[0].myColor, 0xFF750E0Eu);
	EXPECT_GE(myRings[0].myRadius, 2.5f);
	EXPECT_FLOAT_EQ(myRings[0].myCentre.x, 720.0f);
	EXPECT_FLOAT_EQ(myRings[1].myCentre.x, 700.0f);
	myPointer.Press(0);
	Step();
	EXPECT_EQ(myOrderMode, PLP_TangibleUI::NO_ORDER_MODE);
	Frame(0.0f);
	ASSERT_EQ(myRings.size(), 3u) << "the click's frame still shows the rings";
	EXPECT_EQ(locAlpha(myRings[0].myColor), 255u);
	Step();
	Frame(0.0f);
	ASSERT_EQ(myRings.size(), 1u) << "out of the mode only the fading area";
	EXPECT_LT(locAlpha(myRings[0].myColor), 255u);
}

// The selection box's console variables reach every console the process
// makes in turn, not only the first one.
TEST(PLP_TangibleConsoleVariablesTest, EachNewConsoleGetsTheSelectionBoxVariables)
{
	QR_Console* const previous = QR_Console::ourConsole;
	for (s32 round = 0; round < 2; ++round)
	{
		SCOPED_TRACE(round);
		auto console = std::make_unique<QR_Console>();
		QR_Console::ourConsole = console.get();
		PLP_TangibleUI::RegisterConsoleVariables();
		PLP_TangibleUI::RegisterConsoleVariables();
		EXPECT_NE(console->FindVariable("SelectionBox.FrameAlpha"), nullptr);
		EXPECT_NE(console->FindVariable("SelectionBox.ContentAlpha"), nullptr);
		std::vector<const QR_ConsoleVariable*> found;
		EXPECT_EQ(console->FindVariables("SelectionBox.*", found), 2) << "registered once on this console";
		QR_Console::ourConsole = nullptr;
	}
	QR_Console::ourConsole = previous;
}
