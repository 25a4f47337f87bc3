// QR_ModelItemDrawer: the view's drawer of queued model meshes
// (QR_View::ourItemDrawer): an item's mesh is made current on its vertex
// shader with the view's matrices and the bone's surface instance and age,
// then drawn at the item's distance: in the ambience pass, and a
// normal-mapped mesh also in the pass of each of its lights. Particle
// batches go to the renderer's particle batcher (none without a device), and
// so do the light flares: the flare pass draws them with the batcher's
// plain-particle states, each light's flare surface instance selecting the
// pass ("ZFeatherPass" when soft particles are on). The game installs one at
// start-up (Install).
#pragma once

#include "QR_View.h"

class QR_ModelItemDrawer : public QR_ViewItemDrawer
{
public:
	// The surface of the item's bone has an "AmbienceAndFirstLightPass".
	bool HasMergedFirstLightPass(const QR_ViewItem& anItem) override;
	QR_ViewItemObject PrepareItem(QR_View& aView, const QR_ViewItem& anItem) override;
	void DrawItem(QR_View& aView, const QR_ViewItem& anItem, QR_ViewPass aPass, s32 aLightIndex) override;
	void DrawParticleBatch(s32 aFirst, s32 aCount) override;
	// The surface of the light's flare instance when it is loaded (has its
	// passes), else null.
	const void* GetFlareSurface(const QR_Light& aLight) override;
	// The batcher's plain-particle states; the flare quads come in view
	// space, so they are drawn with an identity world-view matrix and no
	// bones. Nothing without a batcher.
	void BeginFlares() override;
	// "ZFeatherPass" on the flare's instance when soft particles are on (the
	// batcher's forced switch, or the settings' myZFeather with a range above
	// 2) and its surface has one; otherwise the instance's automatic pass.
	void PrepareFlareSurface(const QR_Light& aLight) override;

	// Installs the game's drawer as QR_View::ourItemDrawer.
	static void Install();

private:
	// The item last made current (its mesh drawn only when it was).
	const QR_ViewItem* myPreparedItem = nullptr;
};
