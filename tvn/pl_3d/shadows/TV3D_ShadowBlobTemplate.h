// TV3D_ShadowBlobTemplate: a blob shadow, the template kind of a shadow file
// whose section is a blob section (type 2): one textured rectangle per part,
// in the horizontal plane of a bone (or of the whole model when the part
// names no bone), that TV3D_ShadowBlobInstance lays on the ground. Parts with
// the same texture share one of the shadow manager's blob buckets, and so
// one draw.
//
// The section (little-endian, swapped like its file): u32 part count, then
// per part the bone name and the texture name (strings of at most 255
// characters) and the rectangle x0, z0, x1, z1 (f32, in the bone's space). An
// empty texture name takes the manager's default blob texture. A section is
// outside input: a part count its bytes cannot hold, a short read or a
// rectangle corner that is not finite refuses the file ("ARTTEAM: Broken
// .sdw ..."), as does a texture the manager cannot make a surface of.
//
// Main thread (map loading).
#pragma once

#include "TV3D_ShadowTemplate.h"

#include "TV3D_ShadowFileReader.h"

#include <vector>

struct TV3D_ShadowBlobPart
{
	char myBoneName[TV3D_ShadowFileReader::MAX_STRING_LENGTH + 1] = {}; // empty: the whole model
	s32 myBucket = -1; // into the manager's blob buckets
	f32 myRect[4] = {}; // x0, z0, x1, z1
};

class TV3D_ShadowBlobTemplate : public TV3D_ShadowTemplate
{
public:
	// The smallest part in a section: two empty strings and four floats.
	enum : u32
	{
		MIN_PART_BYTES = 2 + 16,
	};

	TV3D_ShadowBlobTemplate();
	// A template of the given parts, made in memory (not in the list's
	// files: it has no name).
	explicit TV3D_ShadowBlobTemplate(std::vector<TV3D_ShadowBlobPart> someParts);

	// An instance with one grid per part, bound to aModel's bones by name
	// (ignoring case); null, with an ARTTEAM line and the reference count
	// unchanged, when a bone is missing.
	TV3D_ShadowInstance* CreateInstance(QR_MainObject* aModel) override;

	const std::vector<TV3D_ShadowBlobPart>& GetParts() const { return myParts; }

protected:
	bool Load(TV3D_ShadowFileReader& aReader, s32 aVersion, const char* aModelName) override;

private:
	bool PrivBroken(const char* aModelName, const char* aWhat) const;

	std::vector<TV3D_ShadowBlobPart> myParts;
};
