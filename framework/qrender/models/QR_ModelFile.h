// The model file reader: one pass over the bytes of a ".qrb" file into a
// QR_TemplateObject (the layout is written out in QR_ModelFile.cpp), with the
// bounds-checked cursor over the file's content. Used by
// QR_TemplateObject::Read and by the read-back of dropped mesh vertex data;
// one reader per read, on the reading thread.
#pragma once

#include "QC_ByteReader.h"
#include "QC_Types.h"

#include <string>

class QF_File;
class QR_Mesh;
class QR_TemplateObject;
struct QR_TemplateBone;
struct QR_TemplateLight;
struct QR_TemplateMotion;

// A string of limit L: up to and including its NUL, at most L - 1 bytes;
// false when the bytes end before the terminator.
[[nodiscard]] bool QR_ReadModelString(QC_ByteReader& aReader, u32 aLimit, std::string& aTextOut);
// QR_Mesh::ourReadBackFunction: the vertex data of the mesh block at the
// file position again.
bool QR_ReadModelMeshBack(QR_Mesh* aMesh, const char* aFileName, u32 aVersion, u32 aFilePosition);

class QR_ModelFileReader
{
public:
	// The file is open for reading, its whole content in memory.
	QR_ModelFileReader(QF_File& aFile, const char* aFileName);

	// Sections 1 to 7, then AfterLoadSetups. False leaves the template
	// partly filled for its destruction.
	[[nodiscard]] bool Read(QR_TemplateObject* aTemplate, u32 aLoadFlags);

private:
	bool PrivCountFits(u32 aCount, u64 aMinBytes, u64 aLimit, const char* aWhat);
	u32 PrivU32();
	f32 PrivF32();
	bool PrivString(u32 aLimit, std::string& aTextOut);
	bool PrivReadVector(f32 aVectorOut[3]);
	bool PrivReadBones();
	bool PrivReadBone(QR_TemplateBone& aBone);
	bool PrivReadMotion(QR_TemplateMotion& aMotion);
	bool PrivReadMeshReference(QR_TemplateBone& aBone);
	bool PrivFromThisFile(const QR_Mesh* aMesh) const;
	static bool PrivSameMesh(const QR_Mesh* aFirst, const QR_Mesh* aSecond);
	bool PrivReadMesh(QC_ByteReader& aBlock, QR_Mesh* aMesh, u32 aBlockStart);
	bool PrivReadOverrides(QR_TemplateBone& aBone);
	bool PrivReadEmitters();
	bool PrivReadExpressions();
	bool PrivReadLights();
	bool PrivReadLight(QR_TemplateLight& anEntry);
	bool PrivReadAnimationTable();
	bool PrivReadBlobs();

	QF_File& myFile;
	QC_ByteReader myReader;
	const char* myFileName;
	QR_TemplateObject* myTemplate = nullptr;
	u32 myLoadFlags = 0;
	u32 myVersion = 0;
	bool mySwapFlag = false; // files are opened in plain read mode
};
