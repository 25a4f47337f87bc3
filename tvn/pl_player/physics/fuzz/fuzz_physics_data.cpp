// libFuzzer target: any bytes as a physics description (".ice", and a
// model's IFF image) or a death effect (".ice"), read as the physical
// representations and the death effects read them. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "Ice.h"
#include "QC_IffChunk.h"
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
	(void)data.ReadFromIce(root);
	for (const TV3D_PhysicsData::Body& body : data.myRigidBodies)
		(void)body.HasPhysicalElement();
	for (u32 i = 0; i < Ice::GetNumMembers(root, true) && i < 16; ++i)
	{
		TVNP_DeathEffect effect(0);
		(void)effect.Init(Ice::GetMemberAtIndex(root, i), false);
		(void)effect.GetRandomModel();
		(void)effect.GetRandomSound();
	}
	Ice::Delete(root);
	// The same bytes as a model's IFF image: as the FORM chunk, and as the
	// body of one.
	TV3D_PhysicsData image;
	(void)image.Read(OpenIffFromMemory(aData, u32(aSize)));
	std::string wrapped = "FORM";
	const u32 size = u32(aSize);
	for (s32 shift = 24; shift >= 0; shift -= 8)
		wrapped.push_back(char((size >> shift) & 0xFF));
	wrapped.append(reinterpret_cast<const char*>(aData), aSize);
	(void)image.Read(OpenIffFromMemory(wrapped.data(), u32(wrapped.size())));
	image.ReleaseShapeData();
	return 0;
}
