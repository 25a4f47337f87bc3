#include "TVNO_DeployableType.h"

#include "Ice.h"
#include "TVNO_CollisionObject_Sphere.h"

TVNO_DeployableType::TVNO_DeployableType(unsigned int anId, const Ice* aDeployable)
	: PLCO_Named<unsigned int>(anId)
	, myHealth(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myHealth", aDeployable))
	, myModelFile(Ice::GetMemberValue(aDeployable, "myModelFile", Ice::FAIL_SILENT))
	, myData(aDeployable)
	, myCollision(new TVNO_CollisionObject_Sphere(QC_Vector3f(0.0f, 0.0f, 0.0f),
		  Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myRadius", aDeployable), 0))
{
}

TVNO_DeployableType::~TVNO_DeployableType()
{
	// The instance gives the sphere's reference back (the last one deletes it).
	myCollision.SetObject(nullptr);
	myModelFile.Clear();
}
