// An impact in a hosted harbor match's view drawn on GL (headless, llvmpipe),
// with the view's physics world: the harbor barrage's shell, fired by the
// view's support projectile event, ends on the ground with its hit effect
// set's blast (and, at its chance, the set's post effect), whose model starts
// its fire and smoke (the particles the renderer draws rise from none, each
// counted once) and whose clods are
// thrown up as bodies of the physics world (the awake bodies rise from
// none); the blast goes with its clods.
#include "PL3D_RenderFrameFixture.h"

#include "PLP_HarborMatchTestSupport.h"
#include "PLP_PlayerTestAccess.h"

#include "PL3D_Environment.h"
#include "PL3D_Rep.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "PLP_EffectContainer.h"
#include "PLP_Explosion.h"
#include "PLP_PhysPart.h"
#include "PLP_PhysRep.h"
#include "PLP_Physics.h"
#include "PLP_Player.h"
#include "PLP_UnitContainer.h"
#include "QC_Hash.h"
#include "QG_GuiDrawer.h"
#include "QI_Time.h"
#include "QP_RigidBody.h"
#include "QR_CompoundParticleEmittor.h"
#include "QR_MainObject.h"
#include "QR_ParticleEmittor.h"
#include "QR_ParticleRender.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace
{
	class PLP_ExplosionEffectsGlTest : public PLP_HarborMatchTest
	{
	protected:
		void SetUp() override
		{
			PLP_HarborMatchTest::SetUp();
			if (HasFatalFailure())
				return;
			// The blasts' clods (written at build time with the harbor's
			// other debris descriptions).
			CopyBuiltMapFiles({ "blast_debris.ice" });
		}
		void TearDown() override
		{
			QG_GuiDrawer::Destroy();
			// The effects' models and their physical parts go before the
			// world, the players after the match.
			if (myView)
			{
				myView->GetEffects().DeleteAllEffects();
				myView->GetUnitTable().DeleteAllUnits();
			}
			myBuilder.reset();
			myView.reset();
			DestroyGlEngine();
			PLCO_MissionInfo::SetCurrent(nullptr);
			PLP_HarborMatchTest::TearDown();
		}

		// The hosted match's view over the harbor's world on GL, with its
		// physics world and its effects' tables; the camera 40 south of and
		// 30 above aTarget (level ground east of the map's middle), looking
		// at it. Null when any of it cannot be made.
		PLP_Player* MakeView(QC_Vector3f& aTarget)
		{
			if (!BuildHarborMatch(false))
				return Failed("the match");
			PLCO_MissionInfo& mission = myBuilder->GetMission();
			PLCO_MissionInfo::SetCurrent(&mission);
			if (const char* failed = CreateGlWorld(myOptions, myHome, mission, "tests -noinitialdelay", true))
				return Failed(failed);
			PL3D_Render* render = PL3D_Render::GetInstance();
			myView = std::make_unique<PLP_Player>(HostedViewSetup(0));
			PLP_PlayerTestAccess::SetRenderWorld(*myView, render->GetWorld());
			if (!myView->StartPhysics() || !myView->GetPhysics())
				return Failed("the physics world");
			if (!myView->InitEffects())
				return Failed("the effects");
			myView->SetLoadingDone();
			// Level ground well above the water, east of the map's middle.
			const PLCO_Map* map = PLCO_Map::GetInstance();
			bool foundFlag = false;
			for (f32 x = 768.0f; x < 1200.0f && !foundFlag; x += 3.0f)
			{
				const f32 h = map->GetGroundY(x, 768.0f, false, false);
				foundFlag = h > map->GetWaterLevel() + 2.0f && std::fabs(map->GetGroundY(x + 3.0f, 768.0f, false, false) - h) < 0.2f
					&& std::fabs(map->GetGroundY(x, 771.0f, false, false) - h) < 0.2f;
				aTarget = QC_Vector3f(x, h, 768.0f);
			}
			if (!foundFlag)
				return Failed("a level place on the ground");
			PL3D_Render::PlaceCamera(render->GetCamera(), {aTarget.x, aTarget.y + 30.0f, aTarget.z - 40.0f}, 0.0f, 0.6f);
			render->UpdateCamera(false);
			return myView.get();
		}

		PLP_Player* Failed(const char* aWhat)
		{
			ADD_FAILURE() << "could not make " << aWhat;
			return nullptr;
		}

		// One frame of aStep seconds: the view's effects and physics, then
		// the world drawn. The particles the renderer drew in it.
		s32 Frame(PLP_Player& aView, f32 aStep)
		{
			QI_Time::ourElapsedTime = aStep;
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + aStep;
			aView.GetEffects().Update();
			aView.GetPhysics()->Update();
			const s32 before = QR_ParticleRender::ourParticlesDrawn.load();
			PL3D_Render* render = PL3D_Render::GetInstance();
			render->UpdateCamera(false);
			render->Render(true, false);
			return QR_ParticleRender::ourParticlesDrawn.load() - before;
		}

		// The blast of the impact: the explosion among the effects that has
		// physical parts (a post effect has none).
		static const PLP_Explosion* FindBlast(const PLP_EffectContainer& anEffects)
		{
			for (const PLP_Effect* effect : anEffects.GetEffects())
			{
				if (effect->GetKind() == PLP_Effect::KIND_EXPLOSION && static_cast<const PLP_Explosion*>(effect)->GetPhysRep())
					return static_cast<const PLP_Explosion*>(effect);
			}
			return nullptr;
		}

		// The particles alive in the fire and smoke of every explosion's
		// model (the blast's and its post effect's).
		static s32 AliveParticles(const PLP_EffectContainer& anEffects)
		{
			s32 alive = 0;
			for (const PLP_Effect* effect : anEffects.GetEffects())
			{
				const PL3D_Rep* rep = effect->GetKind() == PLP_Effect::KIND_EXPLOSION ? static_cast<const PLP_Explosion*>(effect)->GetRep() : nullptr;
				const QR_MainObject* model = rep ? rep->myModel : nullptr;
				const auto* fire = model && model->myEmitters ? dynamic_cast<const QR_CompoundParticleEmittor*>(model->myEmitters[0]) : nullptr;
				if (!fire)
					continue;
				for (const QR_ParticleEmittor* child : fire->myChildren)
					alive += child->myNumParticles;
			}
			return alive;
		}

		static bool Contains(const PLP_EffectContainer& anEffects, const PLP_Effect* anEffect)
		{
			for (const PLP_Effect* effect : anEffects.GetEffects())
			{
				if (effect == anEffect)
					return true;
			}
			return false;
		}

		TestTempFolder myHome;
		PLCO_GameOptions myOptions;
		std::unique_ptr<PLP_Player> myView;
	};
}

TEST_F(PLP_ExplosionEffectsGlTest, AShellsImpactStartsItsBlastsFireAndSmokeAndThrowsUpItsClods)
{
	QC_Vector3f target;
	PLP_Player* view = MakeView(target);
	ASSERT_NE(view, nullptr) << myLog.Joined();
	PLP_Physics& physics = *view->GetPhysics();
	const f32 step = 0.05f;

	// Before the shot: nothing burns, nothing moves.
	EXPECT_EQ(Frame(*view, step), 0);
	EXPECT_EQ(physics.GetActiveBodyCount(), 0);

	// The barrage's shell falls straight onto the target from 20 above it.
	const s32 barrage = s32(QC_HashString("harborBarrage"));
	ASSERT_TRUE(view->ProjectileStraightSupportCreate(800000, barrage, target.x, target.y + 20.0f, target.z, 0.0f, -40.0f, 0.0f, 0))
		<< myLog.Joined();
	const PLP_Explosion* blast = nullptr;
	for (s32 frame = 0; frame < 40 && !blast; ++frame)
	{
		(void)Frame(*view, step);
		blast = FindBlast(view->GetEffects());
	}
	ASSERT_NE(blast, nullptr) << "the shell made no blast with clods\n" << myLog.Joined();
	EXPECT_NEAR(blast->GetPosition().y, target.y, 0.5f);

	// The blast's model carries its particle effect, started as it was made.
	ASSERT_NE(blast->GetRep(), nullptr);
	const QR_MainObject* model = blast->GetRep()->myModel;
	ASSERT_NE(model, nullptr);
	ASSERT_NE(model->myEmitters, nullptr) << myLog.Joined();
	ASSERT_NE(model->myEmitters[0], nullptr) << myLog.Joined();
	EXPECT_TRUE(model->myEmitters[0]->IsActive());
	// Its clods: four dynamic bodies beside the flash, which carries the
	// model and stays.
	const PLP_PhysRep* debris = blast->GetPhysRep();
	ASSERT_NE(debris, nullptr) << myLog.Joined();
	ASSERT_EQ(debris->GetParts().Count(), 5);
	EXPECT_EQ(debris->GetMainPart()->GetName(), "blast");
	EXPECT_FALSE(debris->GetMainBody()->IsDynamic());

	// The frames after the impact (while three are left of the blast's
	// life, a quarter of a second at least): the fire and smoke are drawn
	// (each of their particles counted once), the clods are awake and fly
	// up out of the ground.
	const auto* effect = dynamic_cast<const QR_CompoundParticleEmittor*>(model->myEmitters[0]);
	ASSERT_NE(effect, nullptr);
	ASSERT_EQ(effect->myChildren.size(), 2u);
	s32 particles = 0;
	s32 awake = 0;
	f32 highest = -1000.0f;
	for (s32 frame = 0; frame < 10 && QI_Time::ourCurrentTime + 3.5f * step < blast->GetEndTime(); ++frame)
	{
		const s32 drawn = Frame(*view, step);
		EXPECT_EQ(drawn, AliveParticles(view->GetEffects())) << "frame " << frame;
		particles = std::max(particles, drawn);
		awake = std::max(awake, physics.GetActiveBodyCount());
		for (const PLP_PhysPart* part : debris->GetParts())
		{
			if (part != debris->GetMainPart())
				highest = std::max(highest, part->GetBody()->GetPosition().y);
		}
	}
	EXPECT_GT(particles, 0);
	EXPECT_GE(awake, 4);
	EXPECT_GT(highest, target.y + 0.5f);

	std::printf("blast particles drawn %d at most, clods %.2f above the ground at most\n", particles, highest - target.y);

	// The blast ends with its model and its clods.
	for (s32 frame = 0; frame < 100 && Contains(view->GetEffects(), blast); ++frame)
		(void)Frame(*view, step);
	EXPECT_FALSE(Contains(view->GetEffects(), blast));
	EXPECT_EQ(PLP_PhysRep::GetLiveCount(), 0);
}
