// libFuzzer target: any bytes as a physics description or a death effect
// (".ice"), read as the physical representations and the death effects read
// them. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "Ice.h"
#include "TV3D_PhysicsData.h"
#include "TVNP_DeathEffect.h"

#include "FuzzFiles.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::string input = FuzzFolder() + "/input.ice";
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;
	Ice* root = Ice::Create(input.c_str());
	TV3D_PhysicsData data;
	data.Read(root);
	for (const TV3D_PhysicsData::RigidBody& body : data.myRigidBodies)
		(void)body.HasPhysicalElement();
	for (u32 i = 0; i < Ice::GetNumMembers(root, true) && i < 16; ++i)
	{
		TVNP_DeathEffect effect(0);
		(void)effect.Init(Ice::GetMemberAtIndex(root, i), false);
		(void)effect.GetRandomModel();
		(void)effect.GetRandomSound();
	}
	Ice::Delete(root);
	return 0;
}
