// TV3D_ShadowStencilTemplate: the stencil shadow of one model, as its shadow
// file's stencil section holds it: the parts (closed meshes per bone), the
// distances and flags of the section's settings (version 4; older files get
// the defaults and soft offset vectors built from their faces), and the
// cheaper companion template that takes over beyond the switch distance.
//
// A section is outside input: a count the section's bytes left cannot hold,
// more than 65536 vertices in a part, a read past the section's end, a bad
// float, or a face or edge index past its part's counts refuse the file
// ("ARTTEAM: Broken .sdw ..."). A companion is one level deep: one naming
// the template itself, or with a companion of its own, is refused with an
// ARTTEAM line and the template loads without it.
#pragma once

#include "TV3D_ShadowStencilPart.h"
#include "TV3D_ShadowTemplate.h"

#include <vector>

class TV3D_ShadowStencilTemplate : public TV3D_ShadowTemplate
{
public:
	enum : s32
	{
		MAX_PART_VERTICES = 65536, // 16-bit indices
		BASE_MEMORY = 104,
	};
	enum : u32
	{
		FLAG_ALWAYS_CAPPED = 1u << 0,
		FLAG_UNUSED = 1u << 1,
		FLAG_PART_LODS = 1u << 2,
	};

	static inline f32 ourDefaultSwitchDistance = 600.0f; // the world's default shadow distance
	static constexpr f32 COMPANION_SWITCH_DISTANCE = 100.0f;
	static constexpr f32 DEFAULT_SOFT_DISTANCE = 225.0f;
	static constexpr f32 DEFAULT_SOFT_OFFSET_LENGTH = 8.0f;
	static constexpr f32 DEFAULT_SHADOW_LENGTH = 200.0f;

	TV3D_ShadowStencilTemplate();

	const std::vector<TV3D_ShadowStencilPart>& GetParts() const { return myParts; }
	TV3D_ShadowTemplate* GetCompanion() const { return myCompanion; }
	TV3D_ShadowStencilTemplate* GetCompanionUser() const { return myCompanionUser; }
	// The bytes this template adds to the template memory.
	s32 GetMemorySize() const { return myMemorySize; }

	bool mySoftFlag = false;
	bool myAlwaysCappedFlag = false;
	bool myPartLodsFlag = false;
	bool myUnusedFlag = false;
	f32 mySoftDistance = -1.0f;
	f32 mySoftOffsetLength = -1.0f;
	f32 myShadowLength = -1.0f;
	f32 mySwitchDistance = -1.0f;
	// The largest face or vertex count of the parts (sizes the volume
	// builders' scratch tables).
	s32 myLargestPartSize = 0;

protected:
	// Subtracts its memory, releases the companion.
	~TV3D_ShadowStencilTemplate() override;
	bool Load(TV3D_ShadowFileReader& aReader, s32 aVersion, const char* aModelName) override;

private:
	bool PrivReadSettings(TV3D_ShadowFileReader& aReader, const char* aModelName, bool& aCompanionNamedFlag);
	void PrivTakeCompanion(const char* aPath, const char* aModelName);
	bool PrivReadPart(TV3D_ShadowFileReader& aReader, s32 aVersion, const char* aModelName, TV3D_ShadowStencilPart& aPart);
	bool PrivCheckPart(TV3D_ShadowStencilPart& aPart, s32 aVersion, const char* aModelName) const;
	void PrivBuildSoftVectors(TV3D_ShadowStencilPart& aPart) const;
	bool PrivBroken(const char* aModelName, const char* aWhat) const;

	std::vector<TV3D_ShadowStencilPart> myParts;
	TV3D_ShadowTemplate* myCompanion = nullptr; // one reference held
	TV3D_ShadowStencilTemplate* myCompanionUser = nullptr;
	s32 myMemorySize = 0;
};
