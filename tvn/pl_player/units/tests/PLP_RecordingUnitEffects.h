// The unit parts' tests' effect container: it keeps every projectile the
// parts ask for, and makes their generic models as the effects do, into no
// world (representations without models), so that the parts' handling of
// the models (shown, faded, let go) can be read.
#pragma once

#include "PLP_EffectContext.h"
#include "PLP_EffectWorld3D.h"
#include "PLP_GenericModel.h"
#include "PLP_UnitEffects.h"

#include <algorithm>
#include <vector>

class PLP_RecordingUnitEffects : public PLP_UnitEffects
{
public:
	PLP_RecordingUnitEffects() { myContext.myWorld = &myWorld; }
	~PLP_RecordingUnitEffects() override { DeleteAllEffects(); }
	PLP_RecordingUnitEffects(const PLP_RecordingUnitEffects&) = delete;
	PLP_RecordingUnitEffects& operator=(const PLP_RecordingUnitEffects&) = delete;

	bool CreateUnitProjectile(const Projectile& aProjectile) override
	{
		myProjectiles.push_back(aProjectile);
		return true;
	}
	PLP_GenericModel* CreateGenericModel(const char* aModelFile, const QC_Vector3f& aPosition, f32 aTimeToLive,
		const QC_Vector3f& aDirection, s32 anId) override
	{
		PLP_GenericModel::Description description;
		description.myModelFile = aModelFile;
		description.myPosition = aPosition;
		description.myLifetime = aTimeToLive;
		description.myDirection = aDirection;
		description.myKey = anId;
		PLP_GenericModel* model = aModelFile && aModelFile[0] ? PLP_GenericModel::Create(myContext, description) : nullptr;
		if (model)
			myModels.push_back(model);
		return model;
	}
	PL3D_Rep* GetGenericModelRep(const PLP_GenericModel* aModel) const override
	{
		return std::find(myModels.begin(), myModels.end(), aModel) != myModels.end() && !aModel->HasEnded() ? aModel->GetRep()
																										 : nullptr;
	}
	void EndGenericModel(PLP_GenericModel* aModel, f32 aSeconds) override
	{
		if (GetGenericModelRep(aModel))
		{
			myEnds.push_back({ aModel, aSeconds });
			aModel->EndIn(aSeconds);
		}
	}
	// The models' frame, as the container runs it: ended ones go.
	void Update()
	{
		for (size_t i = 0; i < myModels.size();)
		{
			if (myModels[i]->Update())
			{
				++i;
				continue;
			}
			delete myModels[i];
			myModels.erase(myModels.begin() + std::ptrdiff_t(i));
		}
	}
	void DeleteAllEffects()
	{
		myProjectiles.clear();
		for (PLP_GenericModel* model : myModels)
			delete model;
		myModels.clear();
	}

	const std::vector<Projectile>& GetProjectiles() const { return myProjectiles; }
	const std::vector<PLP_GenericModel*>& GetModels() const { return myModels; }
	// The models asked to end, and when.
	struct End
	{
		const PLP_GenericModel* myModel;
		f32 mySeconds;
	};
	const std::vector<End>& GetEnds() const { return myEnds; }

private:
	PLP_EffectWorld3D myWorld{ nullptr };
	PLP_EffectContext myContext;
	std::vector<Projectile> myProjectiles;
	std::vector<PLP_GenericModel*> myModels; // owned
	std::vector<End> myEnds;
};
