// The model code's use of motion paths and shared particle definitions.
#include "QC_ByteReader.h"
#include "QF_File.h"
#include "QR_ModelSupport.h"
#if __has_include("QR_SplinePath.h")
#include "QR_SharedParticleData.h"
#include "QR_SplinePath.h"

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
#else
bool QR_ReadModelPath(QF_File&, QC_ByteReader& aReader, u32, QR_SplinePath*& aPathOut)
{
	// Interim: skips a well-formed block.
	const f32 scale = aReader.ReadF32LE();
	(void)scale;
	(void)aReader.ReadU32LE();
	const u32 channels = aReader.ReadU32LE();
	const u32 mask = aReader.ReadU32LE();
	const u32 params = aReader.ReadU32LE();
	const u32 keys = aReader.ReadU32LE();
	const u32 animated = u32(__builtin_popcount(mask & 0xFFFF));
	if (aReader.HasFailed() || channels == 0 || channels > 9 || (mask >> channels) != 0 || params > 4
		|| (animated == 0 && keys != 1) || (animated > 0 && keys < 2))
		return false;
	const u64 stride = animated ? 2 + animated * (params + 1) : 0;
	aPathOut = nullptr;
	return aReader.Skip((u64(keys) * stride + channels - animated) * 4);
}
void QR_FreeModelPath(QR_SplinePath*& aPath) { aPath = nullptr; }
f32 QR_GetModelPathTimeScale(const QR_SplinePath*) { return 0.0f; }
QR_SplinePath* QR_CloneModelPath(const QR_SplinePath*) { return nullptr; }
QR_SplinePath* QR_NewZeroPosePath() { return nullptr; }
QR_SplinePath* QR_NewRestPath() { return nullptr; }
QR_SharedParticleData* QR_GetModelParticleData(const char*) { return nullptr; }
void QR_ReleaseModelParticleData(QR_SharedParticleData*) {}
#endif
