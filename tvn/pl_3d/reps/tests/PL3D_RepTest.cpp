// A representation on its own: the parts it owns go with it, the scale is
// taken only when whole, the alpha comes from the model, and the hooks see
// the deletion and the fade.
#include "PL3D_Rep.h"

#include <gtest/gtest.h>

namespace
{
	PL3D_Rep* locUnregistered = nullptr;
	PL3D_Rep* locFading = nullptr;
}

TEST(PL3D_RepTest, ARepresentationDeletesThePartsItOwns)
{
	const s32 before = PL3D_Rep::ourLiveCount;
	auto* rep = new PL3D_Rep(PL3D_Rep::KIND_PROP);
	PL3D_WreckPartList* wrecks = rep->CreateWreckParts();
	EXPECT_EQ(rep->CreateWreckParts(), wrecks);
	EXPECT_FALSE(wrecks->myFlag);
	auto* wreck = new PL3D_WreckFx();
	wreck->myRep = new PL3D_Rep(PL3D_Rep::KIND_PROP);
	wrecks->myParts.push_back(wreck);
	rep->CreateAddons()->myEntries.push_back({new PL3D_Rep(PL3D_Rep::KIND_PROP), 0});
	EXPECT_TRUE(rep->myAddons->myFlag);
	PL3D_SlotPart slot;
	slot.myRep = new PL3D_Rep(PL3D_Rep::KIND_PROP);
	rep->CreateSlots()->myParts.push_back(slot);
	EXPECT_FALSE(rep->mySlots->myFlag);
	EXPECT_EQ(PL3D_Rep::ourLiveCount, before + 4);
	delete rep;
	EXPECT_EQ(PL3D_Rep::ourLiveCount, before);
}

TEST(PL3D_RepTest, ScaleAlphaAndVisibility)
{
	PL3D_Rep rep;
	EXPECT_TRUE(rep.HasUnitScale());
	EXPECT_FALSE(rep.SetScale({2.0f, 0.0f, 1.0f}));
	EXPECT_TRUE(rep.HasUnitScale());
	EXPECT_TRUE(rep.SetScale({2.0f, 1.0f, 1.0f}));
	EXPECT_FALSE(rep.HasUnitScale());
	EXPECT_EQ(rep.GetAlpha(), 255u) << "no model";
	rep.SetVisible(false);
	EXPECT_FALSE(rep.IsVisibleFlag());
	EXPECT_FALSE(rep.myTrackEnabledFlag);
	// Without a model the updates do nothing.
	rep.UpdateVisible();
	rep.UpdateHidden();
	rep.RefreshFlags();
	EXPECT_EQ(rep.myFlags & PL3D_Rep::FLAG_ACTIVE, 0u);
}

TEST(PL3D_RepTest, TheHooksSeeTheFadeAndTheDeletion)
{
	PL3D_Rep::ourUnregisterHook = [](PL3D_Rep* aRep) { locUnregistered = aRep; };
	PL3D_Rep::ourFadeOutHook = [](PL3D_Rep* aRep) { locFading = aRep; };
	auto* rep = new PL3D_Rep();
	rep->FadeOut(0.5f);
	EXPECT_EQ(locFading, rep);
	EXPECT_LT(rep->myFadeSpeed, 0.0f);
	delete rep;
	EXPECT_EQ(locUnregistered, rep);
	PL3D_Rep::ourUnregisterHook = nullptr;
	PL3D_Rep::ourFadeOutHook = nullptr;
}
