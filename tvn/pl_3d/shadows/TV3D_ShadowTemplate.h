// TV3D_ShadowTemplate: the shadow caster read once per shadow file (".sdw")
// and shared by every model that names the file. Templates live in one list,
// newest first, while referenced: Get hands out one new reference and Release
// gives it back; the last release deletes the template.
//
// The file: a header word whose low three bytes are "S", "D", "W" and whose
// top byte is the version (2 to 4), a section type (1 stencil shadow, 2 blob
// shadow) and the section's size, then the section. A file whose magic only
// reads right byte-swapped is read byte-swapped throughout, as is a file the
// file layer opens swapped. The stencil section is read by
// TV3D_ShadowStencilTemplate::Load. Missing, foreign, unsupported and broken
// files give no template and an ARTTEAM or version line; the model then
// simply has no shadow.
//
// Main thread (map loading).
#pragma once

#include "QC_Types.h"

class QR_MainObject;
class TV3D_ShadowFileReader;
class TV3D_ShadowInstance;

class TV3D_ShadowTemplate
{
public:
	enum : s32
	{
		TYPE_UNSET = 666,
		TYPE_BLOB = 1,
		TYPE_STENCIL = 2,
	};
	enum : u32
	{
		SECTION_STENCIL = 1,
		SECTION_BLOB = 2,
		MIN_VERSION = 2,
		MAX_VERSION = 4,
	};

	// The template of aPath (one more reference when it is in the list, else
	// read from the file), or null. aModelName names the model in messages
	// ("<null>" when none).
	static TV3D_ShadowTemplate* Get(const char* aPath, const char* aModelName);
	// The same from a file's bytes in memory, under the name aPath (the fuzz
	// target and Get itself); the template joins the list.
	static TV3D_ShadowTemplate* Read(const char* aPath, const u8* aData, u32 aSize, u32 aFileMode, const char* aModelName);
	// The instance of aPath's template for aModel (with its companion's
	// instance), or null when the model has no shadow. aUserValue marks
	// whole-model entries (the capping test uses the model's bounds).
	static TV3D_ShadowInstance* CreateInstance(const char* aPath, QR_MainObject* aModel, s32 aUserValue);
	// This template's instance for aModel, or null.
	virtual TV3D_ShadowInstance* CreateInstance(QR_MainObject* aModel) = 0;

	// The first template in the list whose name is aPath, ignoring case; no
	// reference added.
	static TV3D_ShadowTemplate* Find(const char* aPath);
	static TV3D_ShadowTemplate* GetFirst() { return ourFirst; }
	TV3D_ShadowTemplate* GetNext() const { return myNext; }

	void AddReference() { ++myReferenceCount; }
	// Deletes the template with its last reference.
	void Release();

	s32 GetReferenceCount() const { return myReferenceCount; }
	s32 GetType() const { return myType; }
	const char* GetName() const { return myName ? myName : ""; }

protected:
	TV3D_ShadowTemplate();
	// Unlinks the template from the list and frees its name.
	virtual ~TV3D_ShadowTemplate();
	TV3D_ShadowTemplate(const TV3D_ShadowTemplate&) = delete;
	TV3D_ShadowTemplate& operator=(const TV3D_ShadowTemplate&) = delete;

	// Reads the section after the header words; false when it is broken
	// (the template is then deleted).
	virtual bool Load(TV3D_ShadowFileReader& aReader, s32 aVersion, const char* aModelName) = 0;

	s32 myType = TYPE_UNSET;

private:
	void PrivSetName(const char* aPath);

	static inline TV3D_ShadowTemplate* ourFirst = nullptr;

	s32 myReferenceCount = 1;
	TV3D_ShadowTemplate* myNext = nullptr;
	TV3D_ShadowTemplate* myPrevious = nullptr;
	char* myName = nullptr;
};
