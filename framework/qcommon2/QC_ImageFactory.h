// QC_ImageFactory: the one registry that turns a file name into an image and
// back. It picks a loader or saver by the file's extension (the text after
// the last '.', compared ignoring case) and converts the result to the depth
// and size the caller asks for.
//
// There is one factory for the process, made by Create at start-up (before
// any image is loaded) and reached through GetInstance; it owns its loaders
// and savers. Registration happens before other threads load; after that
// Load and Save may run on any thread. The last error code (QC_ImageError)
// is kept per thread. Images returned belong to the caller (QC_Image::Delete).
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

class QC_IImageLoader;
class QC_IImageSaver;
class QC_Image;

class QC_ImageFactory
{
public:
	// Makes the factory and registers the built-in loaders and savers; true
	// at once when it exists. False (and no factory) when registering fails.
	[[nodiscard]] static bool Create();
	static void Destroy();
	static QC_ImageFactory* GetInstance();

	// Registers the built-in loaders and savers.
	[[nodiscard]] bool RegisterDefaults();
	// Takes ownership of the object. A null object or a failed append deletes
	// it and every object registered so far, and returns false.
	[[nodiscard]] bool AddLoader(QC_IImageLoader* aLoader);
	[[nodiscard]] bool AddSaver(QC_IImageSaver* aSaver);
	// The first object, in registration order, with the path's extension.
	QC_IImageLoader* FindLoader(const char* aPath) const;
	QC_IImageSaver* FindSaver(const char* aPath) const;

	// Loads through the loader of the extension, then converts to the asked
	// depth and scales (nearest pixel) to the asked size; -1 keeps the file's.
	// Null with the code set on failure; null and nothing recorded without a
	// factory.
	[[nodiscard]] static QC_Image* Load(QC_ImageFactory* aFactory, const char* aPath, s32 aBitsPerPixel, s32 aWidth,
		s32 aHeight, s32 aReserved0 = -1, s32 aReserved1 = -1, s32 aReserved2 = -1, s32 aReserved3 = -1);
	// Load on the process's factory.
	[[nodiscard]] static QC_Image* LoadImage(const char* aPath, s32 aBitsPerPixel, s32 aWidth, s32 aHeight);
	// Saves through the saver of the extension; a depth other than -1 and the
	// image's saves a converted copy. The caller's image is never changed.
	[[nodiscard]] static bool Save(QC_ImageFactory* aFactory, const char* aPath, QC_Image* anImage, s32 aBitsPerPixel);

	// The calling thread's code of its last Load or Save.
	static s32 GetLastError();
	static const char* GetErrorText(s32 aCode);

private:
	QC_ImageFactory();
	~QC_ImageFactory();
	QC_ImageFactory(const QC_ImageFactory&) = delete;
	QC_ImageFactory& operator=(const QC_ImageFactory&) = delete;

	void PrivDeleteAll();
	static bool PrivMatches(const char* const* anExtensions, s32 aCount, const char* aPath);

	QC_GrowingArray<QC_IImageLoader*> myLoaders;
	QC_GrowingArray<QC_IImageSaver*> mySavers;
};
