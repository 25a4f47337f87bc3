// The model code's use of motion paths and shared particle definitions.
#include "QC_ByteReader.h"
#include "QF_File.h"
#include "QR_ModelSupport.h"
#include "QR_SharedParticleData.h"
#include "QR_SplinePath.h"

// The file and the reader are two cursors aBase apart: with base 1000 and the reader at 40, the
// path is read from 1040, and if it ends at 1100 the reader moves on to 100. On false the reader
// stays where it was and aPathOut is not set.
bool QR_ReadModelPath(QF_File& aFile, QC_ByteReader& aReader, u32 aBase, QR_SplinePath*& aPathOut)
{
	const u64 start = u64(aBase) + aReader.GetPosition();
	const u64 end = u64(aBase) + aReader.GetSize();
	if (aReader.HasFailed() || start > 0x7FFFFFFF || !aFile.Seek(s32(start), 0))
		return false;
	QR_SplinePath* path = new QR_SplinePath();
	// The path checks its counts against the file's bytes; the block it lies
	// in may end sooner.
	if (!path->Read(aFile) || aFile.GetPosition() > end)
	{
		path->FreeKeys();
		delete path;
		return false;
	}
	(void)aReader.Seek(aFile.GetPosition() - aBase);
	aPathOut = path;
	return true;
}

// The keys go first, then the object; the pointer becomes null, so a second call does nothing.
void QR_FreeModelPath(QR_SplinePath*& aPath)
{
	if (!aPath)
		return;
	aPath->FreeKeys();
	delete aPath;
	aPath = nullptr;
}

f32 QR_GetModelPathTimeScale(const QR_SplinePath* aPath)
{
	return aPath ? aPath->myTimeScale : 0.0f;
}

// The copy is an object of its own, which the caller must free with QR_FreeModelPath.
QR_SplinePath* QR_CloneModelPath(const QR_SplinePath* aPath)
{
	if (!aPath)
		return nullptr;
	QR_SplinePath* copy = new QR_SplinePath();
	copy->Clone(*aPath);
	return copy;
}

QR_SplinePath* QR_NewZeroPosePath()
{
	QR_SplinePose poses[2] = {};
	poses[1].myTime = 1.0f;
	QR_SplinePath* path = new QR_SplinePath();
	path->SetTwoPoseLinear(poses);
	return path;
}

QR_SplinePath* QR_NewRestPath()
{
	QR_SplinePath* path = new QR_SplinePath();
	path->Reset();
	return path;
}

QR_SharedParticleData* QR_GetModelParticleData(const char* aName)
{
	return QR_SharedParticleData::GetSharedData(aName);
}

void QR_ReleaseModelParticleData(QR_SharedParticleData* aData)
{
	if (aData)
		aData->Release();
}
