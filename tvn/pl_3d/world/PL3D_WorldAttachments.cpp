// The per-frame attachments of the world's units and props (wreck parts,
// add-ons, slot parts), their shadow queueing and the death objects' part of
// the frame: the death-effect draw list filled, faded and drawn.
#include "PL3D_World.h"

#include "PL3D_DeathObjects.h"
#include "PL3D_Rep.h"
#include "PL3D_WorldConsole.h"
#include "PL3D_WorldShadows.h"

#include "TV3D_ShadowManager.h"

#include "QI_Time.h"
#include "QR_Light.h"
#include "QR_MainObject.h"
#include "QR_View.h"

namespace
{
	// QueueShadow stores this function next to the rep it queues, so the untyped pointer that
	// comes back is a PL3D_Rep and the cast holds. Any other use must pass the same type.
	void locUpdateRep(void* aRep)
	{
		static_cast<PL3D_Rep*>(aRep)->UpdateVisible();
	}
}

void PL3D_World::PrivInitAttachmentLists()
{
	(void)myVisiblePropReps.Init(64, 64);
	(void)myVoidPropReps.Init(16, 16);
	(void)myDeathObjects.Init(16, 16);
	(void)myPendingDeathObjects.Init(16, 16);
	(void)myDeathEffectDrawList.Init(16, 16);
	(void)myPendingModelLoads.Init(16, 16);
	(void)myCachedTemplates.Init(16, 16);
	(void)myCachedModels.Init(16, 16);
	(void)myPrecacheMap.Init(16, 16);
	(void)myPrecachedUnits.Init(16, 16);
}

// The visibility result is written on every path, and is false for a null rep or one without a
// model. A hidden rep joins neither list; a visible one joins exactly one, chosen by its void
// flag, before its update.
void PL3D_World::PrivListAndUpdate(PL3D_Rep* aRep, bool& aVisibleOut)
{
	aVisibleOut = false;
	if (!aRep || !aRep->myModel)
		return;
	aVisibleOut = aRep->myModel->IsVisible();
	if (!aVisibleOut)
	{
		aRep->UpdateHidden();
		return;
	}
	if (aRep->myFlags & PL3D_Rep::FLAG_VOID)
		(void)myVoidPropReps.Add(aRep);
	else
		(void)myVisiblePropReps.Add(aRep);
	aRep->UpdateVisible();
}

void PL3D_World::UpdateWreckParts(PL3D_WreckPartList& aList, const QR_MainObject* anOwner)
{
	PL3D_UpdateWreckTimer(aList, QI_Time::ourCurrentTime);
	for (PL3D_WreckFx* part : aList.myParts)
	{
		if (!part || !part->myRep)
			continue;
		QR_MainObject* model = part->myRep->myModel;
		if (part->myAttachedFlag && model && anOwner)
		{
			QC_Matrix44 local;
			for (s32 r = 0; r < 3; ++r)
			{
				for (s32 c = 0; c < 3; ++c)
					local.m[r][c] = part->myLocalRotation[r][c];
				local.m[3][r] = part->myLocalOffset[r];
			}
			QC_Matrix44 bone;
			// The translation sits in row 3, so multiplying local by bone turns the part's offset
			// with the bone before adding the bone's own position. If the bone lookup fails, the
			// model keeps the matrix it had. This comes before PrivListAndUpdate so that the rep's
			// update finds the new placement.
			if (anOwner->GetBoneMatrix(part->myBoneIndex, bone))
				QC_Matrix44::Multiply(model->myMatrix, local, bone);
		}
		bool visibleFlag = false;
		PrivListAndUpdate(part->myRep, visibleFlag);
	}
}

void PL3D_World::UpdateAddonReps(PL3D_AddonList& aList, bool aStencilShadowsFlag)
{
	PL3D_UpdateAddonTimer(aList, QI_Time::ourCurrentTime);
	for (PL3D_AddonEntry& entry : aList.myEntries)
	{
		bool visibleFlag = false;
		PrivListAndUpdate(entry.myRep, visibleFlag);
		// Hidden add-ons are passed on too: the query carries the visibility, and the decision is
		// left to the shadow code. A null rep is harmless here because both calls return early on
		// it.
		if (aStencilShadowsFlag)
			QueueShadow(entry.myRep, visibleFlag);
	}
}

void PL3D_World::UpdateSlotParts(PL3D_SlotList& aList)
{
	// The timer rule ends timed parts and switches the list off when none
	// is active; the parts still active are listed and updated.
	(void)PL3D_UpdateSlotParts(aList, QI_Time::ourCurrentTime);
	for (PL3D_SlotPart& part : aList.myParts)
	{
		if (!part.myActiveFlag)
			continue;
		bool visibleFlag = false;
		PrivListAndUpdate(part.myRep, visibleFlag);
	}
}

void PL3D_World::QueueShadow(PL3D_Rep* aRep, bool aVisibleFlag)
{
	if (!aRep || !aRep->myShadowInstance || !myShadowManager)
		return;
	PL3D_ShadowQuery query;
	query.myInstance = aRep->myShadowInstance;
	query.myVisibleFlag = aVisibleFlag;
	query.myNoShadowFlag = (aRep->myFlags & PL3D_Rep::FLAG_NO_SHADOW) != 0;
	query.myFadeSpeed = aRep->myFadeSpeed;
	query.myAlpha = aRep->GetAlpha();
	if (QR_MainObject* model = aRep->myModel)
	{
		for (s32 i = 0; i < 3; ++i)
			query.myPosition[i] = model->myMatrix.m[3][i];
		query.myRadius = model->GetBoundingRadius(false);
	}
	query.myShadowsEnabledFlag = myShadowsEnableFlag;
	query.myMegamapFlag = myMegamap3DFlag;
	query.myCullOptimize2Flag = PL3D_RenderTuning::ourTuning.myShadowsCullOptimize2Flag;
	query.myRecordingFlag = ourVideoRecordingFlag;
	query.mySuperScreenshotFlag = ourSuperScreenshotFlag;
	if (mySunLight)
	{
		for (s32 i = 0; i < 3; ++i)
			query.mySunPosition[i] = mySunLight->myPosition[i];
	}
	if (const QR_View* view = QR_View::ourCurrentView)
	{
		const QC_Matrix44& camera = view->GetCamera().myWorldMatrix;
		for (s32 i = 0; i < 3; ++i)
			query.myCamera[i] = camera.m[3][i];
		query.myLodScale = view->myLodScale;
	}
	// The rep travels as a raw pointer with its update function, so it must stay alive for as long
	// as the shadow code may call back.
	query.myUpdateModel = &locUpdateRep;
	query.myUserValue = aRep;
	PL3D_QueueShadow(query, *myShadowManager);
}

void PL3D_World::CollectDeathObjects()
{
	const f32 now = QI_Time::ourCurrentTime;
	const f32 override = PL3D_RenderTuning::ourTuning.myOverrideDeathEffectLifeTime;
	for (s32 i = myDeathObjects.Count() - 1; i >= 0; --i)
	{
		PL3D_DeathObject* object = myDeathObjects[i];
		QR_MainObject* model = object->myModel;
		// The override extends the end time: with an end of 12 and an override of 3, the object
		// takes part until 15. Expired objects are only passed over here, not removed.
		if (!model || now >= object->myEndTime + override)
			continue;
		if (myMegamap3DFlag || !model->IsVisible())
		{
			// Emitters still advance while the model is out of sight or the megamap is shown, but
			// nothing is faded or listed for drawing.
			model->UpdateEmitters();
			continue;
		}
		// A model the reflection pass already updated this frame keeps the
		// alpha it was given then.
		if (model->myLastUpdateFrame != s32(QR_MainObject::ourRenderFrame) && object->myFadeStartTime < now)
			model->SetAlpha(PL3D_DeathObjectAlpha(now, object->myFadeStartTime, object->myEndTime, override), -1);
		// The top byte of the colour is the alpha: 0x00FFFFFF gives 0 and skips the update,
		// 0x40FFFFFF does not. The object is listed either way, and RenderDeathEffects repeats the
		// test.
		if (model->myColor >> 24)
			model->Update(model->myMatrix, true);
		(void)myDeathEffectDrawList.Add(object);
	}
}

// One call uses up what CollectDeathObjects gathered, so a second call with another pass mask
// draws nothing until the next collection. The list only borrows its objects; they must outlive
// this call.
void PL3D_World::RenderDeathEffects(u32 aPassMask)
{
	for (PL3D_DeathObject* object : myDeathEffectDrawList)
	{
		if (object->myModel && (object->myModel->myColor >> 24))
			object->myModel->Render(aPassMask);
	}
	// The list is the frame's: the next frame collects it anew.
	myDeathEffectDrawList.Clear();
}
