// The world's representations: taking one out of the world's lists, the
// deletion of the lists at teardown, and the creation of plain models and
// projectiles.
#include "PL3D_World.h"

#include "PL3D_Rep.h"

#include "QC_Debug.h"
#include "QC_Matrix33.h"
#include "QR_Error.h"
#include "QR_MainObject.h"
#include "QR_TemplateObject.h"

namespace
{
	// Removes every occurrence of aRep from aList, the order kept.
	void locRemoveAll(QC_GrowingArray<PL3D_Rep*>& aList, PL3D_Rep* aRep)
	{
		while (aList.RemoveInOrder(aRep))
		{
		}
	}

	// An instance of aFile's template at aRotation and aPosition; null when
	// the template cannot be had or bound (the renderer's error stays
	// recorded).
	QR_MainObject* locCreateInstance(const char* aFile, const QC_Matrix33& aRotation, const f32 (&aPosition)[3])
	{
		QR_TemplateObject* found = QR_TemplateObject::GetTemplate(aFile, QR_LOADFLAG_ALL);
		if (!found)
			return nullptr;
		QR_MainObject* model = new QR_MainObject();
		for (s32 r = 0; r < 3; ++r)
		{
			for (s32 c = 0; c < 3; ++c)
				model->myMatrix.m[r][c] = aRotation.m[r][c];
			model->myMatrix.m[r][3] = 0.0f;
			model->myMatrix.m[3][r] = aPosition[r];
		}
		model->myMatrix.m[3][3] = 1.0f;
		model->myPrevMatrix = model->myMatrix;
		const bool boundFlag = model->SetTemplate(found);
		QR_TemplateObject::Release(found);
		if (!boundFlag)
		{
			delete model;
			return nullptr;
		}
		return model;
	}

	// The renderer error recorded while a model was made, as a log line with
	// the department tag and the file; the record is cleared.
	void locReportError(const char* aTag, const char* aFile)
	{
		const s32 code = QR_Error::GetLastError();
		if (code == 0)
			return;
		char message[QR_Error::DETAIL_SIZE + 64];
		QR_Error::FormatMessage(code, QR_Error::GetErrorDetails(), message, sizeof(message));
		QC_LOG("%s: %s QRB:%s", aTag, message, aFile);
		QR_Error::SetQRenderError2(0, 0, nullptr);
	}
}

void PL3D_World::UnregisterRep(PL3D_Rep* aRep)
{
	if (!aRep)
		return;
	QC_GrowingArray<PL3D_Rep*>* lists[] = {&myProjectileReps, &myUnitReps, &mySurroundMeshReps, &myPropReps,
		&myModelReps, &mySpecialMeshReps, &myExplosionReps, &myRoads, &myFadingReps, &mySpawnedReps};
	for (QC_GrowingArray<PL3D_Rep*>* list : lists)
		locRemoveAll(*list, aRep);
	if (myCells)
	{
		for (s32 c = 0; c < myCellCountX * myCellCountZ; ++c)
			locRemoveAll(myCells[c].myReps, aRep);
	}
}

void PL3D_World::PrivDeleteReps(QC_GrowingArray<PL3D_Rep*>& aList)
{
	while (aList.Count() != 0)
	{
		PL3D_Rep* rep = aList[aList.Count() - 1];
		// Out of this and every other list first: a model is listed twice
		// (models and special meshes), and ourInstance is already cleared
		// here, so the representation's own unregistering does nothing.
		UnregisterRep(rep);
		delete rep;
	}
}

void PL3D_World::PrivUnregisterHook(PL3D_Rep* aRep)
{
	if (ourInstance)
		ourInstance->UnregisterRep(aRep);
}

void PL3D_World::PrivFadeOutHook(PL3D_Rep* aRep)
{
	if (ourInstance)
		(void)ourInstance->myFadingReps.AddUnique(aRep);
}

PL3D_Rep* PL3D_World::CreateModel(const QC_Matrix33& aRotation, const char* aFile, const f32 (&aPosition)[3],
	f32 aStartTime)
{
	if (!aFile || !*aFile)
		return nullptr;
	QR_MainObject* model = locCreateInstance(aFile, aRotation, aPosition);
	locReportError("ARTTEAM", aFile);
	if (!model)
		return nullptr;
	PL3D_Rep* rep = new PL3D_Rep(PL3D_Rep::KIND_MODEL);
	rep->SetModel(model);
	rep->SetAnimationState(QR_MakeAnimationId("STND"), aStartTime);
	(void)myModelReps.Add(rep);
	(void)mySpecialMeshReps.Add(rep);
	return rep;
}

PL3D_Rep* PL3D_World::CreateProjectile(const char* aFile, const f32 (&aPosition)[3])
{
	if (!aFile || !*aFile)
	{
		QC_ERROR("ARTTEAM: No filename set for projectile model, can't load");
		return nullptr;
	}
	QR_MainObject* model = locCreateInstance(aFile, QC_Matrix33(), aPosition);
	locReportError("ARTTEAM", aFile);
	if (!model)
		return nullptr;
	model->myFlags |= QR_OBJECTFLAG_FULL_RATE;
	PL3D_Rep* rep = new PL3D_Rep(PL3D_Rep::KIND_PROJECTILE);
	rep->SetModel(model);
	rep->SetAnimationState(QR_MakeAnimationId("STND"), 0.0f);
	(void)myProjectileReps.Add(rep);
	return rep;
}
