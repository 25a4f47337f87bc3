/*
 * Draws queued model meshes and light flares for the view. An item is prepared and then drawn:
 * PrepareItem remembers the item whose mesh it made current, and DrawItem compares against that,
 * so a failed preparation leads to no draw. Flares follow a like order, with BeginFlares setting
 * the common states and PrepareFlareSurface choosing the pass for one light. The prepared matrices
 * are shared state, so an item must be drawn before another is prepared.
 */
#include "QR_ModelItemDrawer.h"

#include "QI_Time.h"
#include "QR_D3DVS_NormalMesh.h"
#include "QR_DrawObjectRecord.h"
#include "QR_MainObject.h"
#include "QR_ParticleRender.h"
#include "QR_Render.h"
#include "QR_ModelMeshDraw.h"
#include "QR_Surface.h"
#include "QR_ViewItem.h"

bool QR_ModelItemDrawer::HasMergedFirstLightPass(const QR_ViewItem& anItem)
{
	const QR_MeshInstance* record = anItem.myMesh;
	const QR_SurfaceInstance* instance = record && record->myBone ? record->myBone->mySurfaceInstance : nullptr;
	return instance && instance->mySurface && instance->mySurface->myAmbienceAndFirstLightPassIndex >= 0;
}

QR_ViewItemObject QR_ModelItemDrawer::PrepareItem(QR_View& aView, const QR_ViewItem& anItem)
{
	QR_ViewItemObject object;
	// Cleared before the early exits, so an item that fails to prepare cannot be drawn with the
	// mesh of an earlier one.
	myPreparedItem = nullptr;
	const QR_MeshInstance* record = anItem.myMesh;
	if (!record || !record->myBone)
		return object;
	const QC_Matrix44& projection =
		QR_View::ourCurrentProjection ? *QR_View::ourCurrentProjection : aView.myCamera.myRenderProjection;
	QR_DrawObjectRecord lights;
	lights.myLightSet = anItem.myLightSet;
	lights.myAnimationTime = QI_Time::ourCurrentTime.load() - record->myBone->myStartTime;
	if (QR_PrepareModelMesh(*record, anItem.myLod, aView, projection, lights))
		myPreparedItem = &anItem;
	// Handed back even when the mesh could not be made current: the view still gets the bone's
	// surface and age, and DrawItem does the skipping.
	object.myTextureObject = record->myBone->mySurfaceInstance;
	object.myAge = lights.myAnimationTime;
	return object;
}

void QR_ModelItemDrawer::DrawItem(QR_View& /*aView*/, const QR_ViewItem& anItem, QR_ViewPass aPass,
	s32 /*aLightIndex*/)
{
	// A normal-mapped mesh is lit one light a pass (the view set the pass's
	// light before PrepareItem made its constants); the mesh shader lights
	// the mesh with its whole light set in the ambience pass, so its passes
	// of single lights would draw it once more.
	if (aPass == QR_VIEW_PASS_LIGHT && !(anItem.myMesh && (anItem.myMesh->myFlags & QR_MESHITEM_NORMAL_MAP)))
		return;
	if (myPreparedItem == &anItem && anItem.myMesh)
		(void)QR_DrawModelMesh(*anItem.myMesh, anItem.myMesh->myDistance);
}

void QR_ModelItemDrawer::DrawParticleBatch(s32 aFirst, s32 aCount)
{
	if (QR_Render::ourRenderer && QR_Render::ourRenderer->myParticleBatcher)
		(void)QR_Render::ourRenderer->myParticleBatcher->RenderBatch(aFirst, aCount);
}

const void* QR_ModelItemDrawer::GetFlareSurface(const QR_Light& aLight)
{
	const QR_Surface* surface = aLight.myFlare ? aLight.myFlare->mySurface : nullptr;
	return surface && surface->myNormalPass ? surface : nullptr;
}

void QR_ModelItemDrawer::BeginFlares()
{
	QR_Render* render = QR_Render::ourRenderer;
	if (!render || !render->myParticleBatcher)
		return;
	render->myParticleBatcher->SetDefaultStates();
	if (auto* shader = dynamic_cast<QR_D3DVS_NormalMesh*>(QR_VertexShader::GetDefaultShader()))
	{
		// These inputs may still point at the matrices and palette of the last prepared mesh; left
		// in place, they would transform the flare quads.
		shader->myConstantInputs.myObjectToEye = nullptr;
		shader->myConstantInputs.myBones = nullptr;
		shader->myConstantInputs.myBoneCount = 0;
		(void)shader->SetConstants(nullptr);
	}
}

void QR_ModelItemDrawer::PrepareFlareSurface(const QR_Light& aLight)
{
	QR_Render* render = QR_Render::ourRenderer;
	QR_SurfaceInstance* flare = aLight.myFlare;
	if (!render || !flare)
		return;
	const bool softFlag = (render->myParticleBatcher && render->myParticleBatcher->mySoftParticlesForcedFlag)
		|| (render->mySettings.myZFeather && aLight.myRange > 2.0f);
	flare->myPassIndex = softFlag ? QR_Surface::GetPassIndex(flare->mySurface, "ZFeatherPass") : -1;
}

void QR_ModelItemDrawer::Install()
{
	// The local static outlives the call, so the pointer stays valid and a repeated Install sets
	// the same drawer.
	static QR_ModelItemDrawer ourDrawer;
	QR_View::ourItemDrawer = &ourDrawer;
}
