/*
 * Builds emitters from named particle definitions and checks what construction, triggering and
 * attaching to an owner leave in their fields. Each test makes a QR_ParticleTestWorld before its
 * first emitter, which comes from EmittorTestCreate or, for the empty compound, from direct
 * construction. Definitions are looked up by name and shared, so a test that changes one puts it
 * back. The clock and the particle setting are set before the calls whose results depend on them.
 */
#include "LogCapture.h"
#include "QR_CompoundParticleEmittor.h"
#include "QR_GenericParticleEmittor.h"
#include "QR_MainObject.h"
#include "QR_ParticleTestWorld.h"
#include "QR_SharedGenericParticleData.h"
#include "QR_TemplateObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{
	std::unique_ptr<QR_ParticleEmittor> EmittorTestCreate(const char* aName)
	{
		QR_SharedParticleData* data = QR_SharedParticleData::GetSharedData(aName);
		// EXPECT rather than ASSERT, since gtest's fatal form needs a void function; a missing
		// definition is reported and null goes on to Create.
		EXPECT_NE(data, nullptr) << aName;
		std::unique_ptr<QR_ParticleEmittor> emitter(QR_ParticleEmittor::Create(data));
		// Gives back the reference from the lookup once Create has run, so callers manage only the
		// emitter.
		if (data)
			data->Release();
		return emitter;
	}

	char* EmittorTestCopy(const char* aText)
	{
		char* copy = new char[std::strlen(aText) + 1];
		std::strcpy(copy, aText);
		return copy;
	}
}

// Compounds build one child per definition they list; a compound that lists
// itself, directly or through another compound, gets no child for it.
TEST(QR_ParticleEmittor, CompoundsBuildTheirChildrenAndCutSelfListing)
{
	struct ChildCase
	{
		const char* myName;
		// Direct children only: compound_cycle_a still counts b, although b's own listing of a is
		// cut.
		size_t myChildren;
		bool myLoggedFlag;
	};
	const ChildCase cases[] = {
		{"particles/compound3", 3, false},
		{"particles/compound_self", 1, true},
		{"particles/compound_cycle_a", 2, true}, // b (whose a is cut) and still
	};
	QR_ParticleTestWorld world;
	for (const ChildCase& c : cases)
	{
		// Opened before the emitter is built to catch messages from construction, and anew for
		// each case so an earlier message can't count.
		LogCapture log;
		std::unique_ptr<QR_ParticleEmittor> emitter = EmittorTestCreate(c.myName);
		ASSERT_NE(emitter, nullptr) << c.myName;
		auto* compound = dynamic_cast<QR_CompoundParticleEmittor*>(emitter.get());
		ASSERT_NE(compound, nullptr) << c.myName;
		EXPECT_EQ(compound->myChildren.size(), c.myChildren) << c.myName;
		bool logged = false;
		for (const std::string& line : log.Lines())
			logged = logged || line.find("lists itself") != std::string::npos;
		EXPECT_EQ(logged, c.myLoggedFlag) << c.myName;
		for (QR_ParticleEmittor* child : compound->myChildren)
			EXPECT_EQ(child->myParent, compound);
	}
}

TEST(QR_ParticleEmittor, CompoundSpreadsItsDistanceBiasAndKeepsARadius)
{
	QR_ParticleTestWorld world;
	std::unique_ptr<QR_ParticleEmittor> emitter = EmittorTestCreate("particles/compound3");
	auto* compound = static_cast<QR_CompoundParticleEmittor*>(emitter.get());
	compound->myDistanceBias = 2.0f;
	compound->SpreadDistanceBias();
	ASSERT_EQ(compound->myChildren.size(), 3u);
	EXPECT_FLOAT_EQ(compound->myChildren[0]->myDistanceBias, 2.0f);
	// 2.02 at index 2 fits a step of 0.01 a place, with the first child keeping the compound's own
	// 2.0.
	EXPECT_FLOAT_EQ(compound->myChildren[2]->myDistanceBias, 2.02f);
	EXPECT_FLOAT_EQ(compound->GetRadius(), 2.5f);
	QR_CompoundParticleEmittor empty;
	// Without children the radius is a small positive value, not zero, and Trigger reports false.
	EXPECT_FLOAT_EQ(empty.GetRadius(), 0.1f);
	EXPECT_FALSE(empty.Trigger(0.0f));
}

TEST(QR_ParticleEmittor, StartTriggerAndLowEndSwitchDecideEmission)
{
	QR_ParticleTestWorld world;
	QR_ParticleClock::ourTime = 10.0f;
	{
		std::unique_ptr<QR_ParticleEmittor> enabled = EmittorTestCreate("particles/base");
		EXPECT_TRUE(enabled->IsActive());
		std::unique_ptr<QR_ParticleEmittor> plain = EmittorTestCreate("particles/still");
		EXPECT_FALSE(plain->IsActive());
		EXPECT_TRUE(plain->Trigger(99.0f));
		EXPECT_TRUE(plain->IsActive());
		// A time at the lifetime stops emission.
		EXPECT_FALSE(plain->Trigger(100.0f));
		EXPECT_FALSE(static_cast<QR_GenericParticleEmittor*>(plain.get())->myEmittingFlag);
		std::unique_ptr<QR_ParticleEmittor> once = EmittorTestCreate("particles/force_one_3");
		EXPECT_FALSE(once->Trigger(0.0f));
	}
	world.myRender.mySettings.myParticlesPerfSetting = 0;
	std::unique_ptr<QR_ParticleEmittor> lowEnd = EmittorTestCreate("particles/still_lowend");
	lowEnd->Start();
	EXPECT_FALSE(lowEnd->IsActive());
	world.myRender.mySettings.myParticlesPerfSetting = 3;
	// The same emitter is started again: Start itself must consult the setting, as nothing is
	// rebuilt in between.
	lowEnd->Start();
	EXPECT_TRUE(lowEnd->IsActive());
}

// The cluster-lighting bone named relative to the owner's bone or by name.
TEST(QR_ParticleEmittor, ClusterBoneFollowsTheOwnersBones)
{
	struct BoneCase
	{
		const char* myWord;
		s32 myOwnerBone;
		s32 myClusterBone;
	};
	const BoneCase cases[] = {
		{"next", 2, 2}, // the last bone stays
		{"next", 0, 1},
		{"prev", 0, 0},
		{"Self", 1, 1},
		{"parent", 2, 0},
		{"parent", 0, 0}, // no parent: bone 0
		{"child", 0, 2}, // the last bone whose parent is bone 0
		{"tip", -1, 2},
		{"nowhere", 1, 5}, // unchanged
	};
	QR_ParticleTestWorld world;
	QR_TemplateObject* made = QR_TemplateObject::CreateEmpty("emittor_test_bones");
	ASSERT_NE(made, nullptr);
	QR_TemplateObject& source = *made;
	source.myBoneCount = 3;
	source.myBones = new QR_TemplateBone[3];
	const char* names[3] = {"root", "arm", "tip"};
	const s32 parents[3] = {-1, 0, 1};
	for (s32 i = 0; i < 3; ++i)
	{
		source.myBones[i].myName = EmittorTestCopy(names[i]);
		source.myBones[i].myMotions = new QR_TemplateMotion[1];
		source.myBones[i].myMotionCount = 1;
		source.myBones[i].myMotions[0].myParentIndex = parents[i];
	}
	// Replaces the chain by two children of the root. "parent" of bone 2 is thus 0, not 1, and
	// "child" of bone 0 has two candidates, 1 and 2, of which 2 is expected.
	source.myBones[2].myMotions[0].myParentIndex = 0;
	for (const BoneCase& c : cases)
	{
		std::unique_ptr<QR_ParticleEmittor> emitter = EmittorTestCreate("particles/still");
		auto* generic = static_cast<QR_GenericParticleEmittor*>(emitter.get());
		generic->myDefinition->myFlags |= QR_PARTICLE_CLUSTERLIGHTING;
		generic->myDefinition->myClusterLightingBone = c.myWord;
		// 5 is no index of the three bones, so a word that matches nothing can be told from one
		// that resolves.
		generic->myClusterBone = 5;
		QR_MainObject owner;
		owner.myTemplate = &source;
		generic->SetOwner(&owner, c.myOwnerBone);
		// The owner only borrows the template: the pointer is cleared before the owner is
		// destroyed, because the next cases use the same bones and the test releases them once
		// after the loop.
		owner.myTemplate = nullptr;
		EXPECT_EQ(generic->myClusterBone, c.myClusterBone) << c.myWord << " on " << c.myOwnerBone;
		// Undoes the changes to the shared definition, which later lookups of "particles/still"
		// may get again.
		generic->myDefinition->myFlags &= ~u32(QR_PARTICLE_CLUSTERLIGHTING);
		generic->myDefinition->myClusterLightingBone.clear();
	}
	QR_TemplateObject::Release(made);
}
