// TVNO_DeployableType: an object that a unit's support ability puts into the
// world (a mine, a beacon and the like): its health, model and a collision
// sphere of the data's radius at the origin. Its key is its id, the position
// in the deployable type list, which host and clients agree on (see
// TVNO_TypeLists.h).
//
// The record borrows its data node ("myDeployable") and owns the model text
// and one reference on its sphere. Built once per mission on the main
// thread; read-only afterwards.
#pragma once

#include "PLCO_Named.h"
#include "QC_Str.h"
#include "QC_Types.h"
#include "TVNO_CollisionInstance.h"

class Ice;

class TVNO_DeployableType : public PLCO_Named<unsigned int>
{
public:
	// Reads aDeployable ("myHealth", "myModelFile", "myRadius"; each 0 or
	// empty when missing; null: all missing).
	TVNO_DeployableType(unsigned int anId, const Ice* aDeployable);
	~TVNO_DeployableType() override;
	TVNO_DeployableType(const TVNO_DeployableType&) = delete;
	TVNO_DeployableType& operator=(const TVNO_DeployableType&) = delete;

	f32 GetHealth() const { return myHealth; }
	const char* GetModelFile() const { return myModelFile; }
	const Ice* GetData() const { return myData; }
	const TVNO_CollisionInstance& GetCollision() const { return myCollision; }

private:
	f32 myHealth;
	QC_Str<char> myModelFile;
	const Ice* myData;
	TVNO_CollisionInstance myCollision;
};
