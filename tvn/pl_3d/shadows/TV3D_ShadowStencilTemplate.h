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

class QR_MainObject;
class TV3D_ShadowInstance;

// One part's distances (the per-part-distances flag).
struct TV3D_ShadowPartLod
{
	u8 myAlwaysCappedFlag = 0;
	u8 myFadeFlag = 0;
	f32 mySoftDistance = 0.0f;
	f32 mySwitchDistance = 0.0f; // switch or fade distance
	f32 myOffset = 0.0f;
	f32 myRemoveDistance = 0.0f;
};

// The world's shadow level-of-detail settings.
struct TV3D_ShadowLodSettings
{
	f32 mySmallObjectSoftPercent = 0.2f;
	f32 mySmallObjectLod1Percent = 0.5f;
	f32 myLargeObjectSoftPercent = 0.2f;
	f32 myLargeObjectLod1Percent = 0.5f;
	f32 mySmallRemoveDistanceScale = 10.0f;
	f32 myLargeRemoveDistanceScale = 10.0f;
	f32 myLargeObjectThreshold = 5.0f;
	bool myUseShadowOffset = false;
	bool myUseDistanceFromShadowEdge = false;
	bool mySmallForceCapRendering = false;
	bool myUseVolume = false;
	bool myUseHeight = false;
};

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

	static constexpr f32 COMPANION_SWITCH_DISTANCE = 100.0f;
	static constexpr f32 DEFAULT_SOFT_DISTANCE = 225.0f;
	static constexpr f32 DEFAULT_SOFT_OFFSET_LENGTH = 8.0f;
	static constexpr f32 DEFAULT_SHADOW_LENGTH = 200.0f;

	TV3D_ShadowStencilTemplate();

	// An instance on aModel with one part state per part, bound to the
	// model's bones by name; null (two ARTTEAM lines) when a bone is missing.
	TV3D_ShadowInstance* CreateInstance(QR_MainObject* aModel) override;
	// The soft, switch and remove distances for aModel under the light
	// direction aLight (normalised, travelling away from the light).
	static void CalculateLods(TV3D_ShadowStencilTemplate* aTemplate, const QR_MainObject* aModel,
		const f32 (&aLight)[3], const TV3D_ShadowLodSettings& aSettings, bool aFadeAllowedFlag);
	// Pure form of CalculateLods on a model's size: the reach of the shadow
	// of a point aSize above the ground (aSize with a horizontal light).
	static f32 ShadowReach(f32 aSize, const f32 (&aLight)[3]);
	// The distances clamped to the model's own draw distance aDistance.
	void ClampToModelRange(f32 aDistance);
	// The square root of the largest squared draw distance of aModel's bones
	// with meshes.
	static f32 ModelDrawDistance(const QR_MainObject* aModel);

	std::vector<TV3D_ShadowPartLod>& GetPartLods() { return myPartLods; }
	const std::vector<TV3D_ShadowPartLod>& GetPartLods() const { return myPartLods; }
	std::vector<TV3D_ShadowStencilPart>& GetMutableParts() { return myParts; }
	// The part's switch distance (the per-part one when it has one).
	f32 GetPartSwitchDistance(s32 aPart) const;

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
	f32 myOffset = 0.0f; // along the light, for distance tests
	f32 myRemoveDistance = -1.0f;
	bool myFadeFlag = false;
	s32 myLastInstanceSize = 0;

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

	static void PrivCalculatePartLods(TV3D_ShadowStencilTemplate* aTemplate, const QR_MainObject* aModel,
		const f32 (&aLight)[3], const TV3D_ShadowLodSettings& aSettings, bool aFadeAllowedFlag);

	std::vector<TV3D_ShadowStencilPart> myParts;
	std::vector<TV3D_ShadowPartLod> myPartLods;
	TV3D_ShadowTemplate* myCompanion = nullptr; // one reference held
	TV3D_ShadowStencilTemplate* myCompanionUser = nullptr;
	s32 myMemorySize = 0;
};
