// PL_AIOverlayLinks: what the match's developer overlays (PL_AIPlayerRenderer)
// read of the local player view and the input: the view's debug menu, this
// frame's Delete, L and Shift keys, and the view itself: its in-game input's
// state, its team's line of sight, its line-of-sight cheat as the reveal-all
// flag and copies of its unit and building relations, taken once a frame by
// Refresh. Without a view the menu is inactive, every entry off, the line of
// sight empty and the relation lists empty. Main thread only.
#pragma once

#include "PL_AIPlayerRenderer.h"

class PLP_Player;

class PL_AIOverlayLinks : public PL_AIPlayerRenderer::DebugMenu,
						  public PL_AIPlayerRenderer::Keys,
						  public PL_AIPlayerRenderer::PlayerView
{
public:
	// The DirectInput codes of the keys read.
	enum : s32
	{
		KEY_L = 0x26,
		KEY_LSHIFT = 0x2A,
		KEY_RSHIFT = 0x36,
		KEY_DELETE = 0xD3,
	};

	PL_AIOverlayLinks();

	// Once a frame, before the overlay's toggles: the view of this frame
	// (null none) and its line of sight and relations.
	void Refresh(PLP_Player* aView);

	bool IsActive() const override;
	bool IsEntryOn(s32 anEntry) const override;
	s32 GetMapViewChoice() const override;

	bool WasDeletePressed() const override;
	bool WasLPressed() const override;
	bool IsShiftHeld() const override;

	// The in-game input handler is not built yet: its idle state (0).
	bool GetUIHandlerState(s32& aStateOut) const override;
	const u8* GetLineOfSight() const override { return myLineOfSight; }
	bool IsRevealAll() const override;
	void SetRevealAll(bool aFlag) override;
	const QC_GrowingArray<PL_AIPlayerRenderer::RelationCopy>& GetUnitRelations(u32 aKind) const override;
	const QC_GrowingArray<PL_AIPlayerRenderer::RelationCopy>& GetBuildingRelations(u32 aKind) const override;

private:
	PLP_Player* myView = nullptr;
	u8 myLineOfSight[64] = {};
	QC_GrowingArray<PL_AIPlayerRenderer::RelationCopy> myUnitRelations[PL_AIPlayerRenderer::NUM_UNIT_RELATION_KINDS];
	QC_GrowingArray<PL_AIPlayerRenderer::RelationCopy> myBuildingRelations[PL_AIPlayerRenderer::NUM_BUILDING_RELATION_KINDS];
	QC_GrowingArray<PL_AIPlayerRenderer::RelationCopy> myNone;
};
