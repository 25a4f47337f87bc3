/*
 * Turns a path into an image and back by matching the path's extension against the lists that the
 * registered loaders and savers report. Create has to run first, since Load and Save return at
 * once without a factory. Load goes through FindLoader and the loader, then ConvertTo and Scale
 * where the result differs from the request; Save goes through FindSaver and hands over the image
 * itself or a converted clone. Both leave their outcome in a per-thread code that GetLastError
 * returns and GetErrorText puts into words.
 */
#include "QC_ImageFactory.h"

#include "QC_Ascii.h"
#include "QC_DDSLoader.h"
#include "QC_DDSSaver.h"
#include "QC_Debug.h"
#include "QC_IImageLoader.h"
#include "QC_IImageSaver.h"
#include "QC_Image.h"
#include "QC_ImageError.h"
#include "QC_PSDLoader.h"
#include "QC_R32Loader.h"
#include "QC_RAWLoader.h"
#include "QC_RAWSaver.h"
#include "QC_StringUtil.h"
#include "QC_TGALoader.h"
#include "QC_TGASaver.h"
#include "QF_File.h"

#include <cstring>

namespace
{
	QC_ImageFactory* ourFactory = nullptr;
	// Per thread, so a failing load on one thread does not overwrite the code another is about to
	// read; Create resets only its caller's.
	thread_local s32 ourLastError = QC_IMAGE_OK;

	bool PrivSameExtension(const char* aFirst, const char* aSecond)
	{
		return QC_EqualsNoCase(aFirst, aSecond);
	}
}

QC_ImageFactory::QC_ImageFactory()
{
	(void)myLoaders.Init(16, 16);
	(void)mySavers.Init(16, 16);
}

QC_ImageFactory::~QC_ImageFactory()
{
	PrivDeleteAll();
}

bool QC_ImageFactory::Create()
{
	if (ourFactory)
		return true;
	ourFactory = new QC_ImageFactory;
	ourLastError = QC_IMAGE_OK;
	// The factory is already published at this point, so a failure goes through Destroy, which
	// clears the pointer again and lets a later Create start afresh.
	if (!ourFactory->RegisterDefaults())
	{
		Destroy();
		return false;
	}
	return true;
}

void QC_ImageFactory::Destroy()
{
	delete ourFactory;
	ourFactory = nullptr;
}

QC_ImageFactory* QC_ImageFactory::GetInstance()
{
	return ourFactory;
}

void QC_ImageFactory::PrivDeleteAll()
{
	myLoaders.DeleteAll();
	mySavers.DeleteAll();
}

bool QC_ImageFactory::AddLoader(QC_IImageLoader* aLoader)
{
	if (aLoader && myLoaders.Add(aLoader))
		return true;
	// A failed append leaves the object outside the list, so it is deleted by itself;
	// PrivDeleteAll then covers both lists, savers included. Deleting null does nothing.
	delete aLoader;
	PrivDeleteAll();
	return false;
}

bool QC_ImageFactory::AddSaver(QC_IImageSaver* aSaver)
{
	if (aSaver && mySavers.Add(aSaver))
		return true;
	delete aSaver;
	PrivDeleteAll();
	return false;
}

bool QC_ImageFactory::PrivMatches(const char* const* anExtensions, s32 aCount, const char* aPath)
{
	const char* extension = QF_File::GetExtension(aPath);
	for (s32 i = 0; i < aCount; ++i)
	{
		if (PrivSameExtension(anExtensions[i], extension))
			return true;
	}
	return false;
}

QC_IImageLoader* QC_ImageFactory::FindLoader(const char* aPath) const
{
	for (s32 i = 0; aPath && i < myLoaders.Count(); ++i)
	{
		s32 count = 0;
		const char* const* extensions = myLoaders[i]->GetExtensions(count);
		if (PrivMatches(extensions, count, aPath))
			return myLoaders[i];
	}
	return nullptr;
}

QC_IImageSaver* QC_ImageFactory::FindSaver(const char* aPath) const
{
	for (s32 i = 0; aPath && i < mySavers.Count(); ++i)
	{
		s32 count = 0;
		const char* const* extensions = mySavers[i]->GetExtensions(count);
		if (PrivMatches(extensions, count, aPath))
			return mySavers[i];
	}
	return nullptr;
}

QC_Image* QC_ImageFactory::Load(QC_ImageFactory* aFactory, const char* aPath, s32 aBitsPerPixel, s32 aWidth,
	s32 aHeight, s32 aReserved0, s32 aReserved1, s32 aReserved2, s32 aReserved3)
{
	if (!aFactory)
		return nullptr;
	if (!aPath || !aPath[0])
	{
		QC_LOG("NULL or empty string passed as filename to QC_ImageFactory::Load()");
		ourLastError = QC_IMAGE_FILE_NOT_FOUND;
		return nullptr;
	}
	QC_IImageLoader* loader = aFactory->FindLoader(aPath);
	if (!loader)
	{
		QC_LOG("Unknown extension: '%s' in file '%s'", QF_File::GetExtension(aPath), aPath);
		ourLastError = QC_IMAGE_NO_FILTER;
		return nullptr;
	}
	// The asked depth and size go to the loader as well, because a headerless file has no other
	// source for them: QC_ImageReadRawFile refuses negative ones.
	QC_Image* image = loader->Load(aPath, aBitsPerPixel, aWidth, aHeight, aReserved0, aReserved1, aReserved2, aReserved3);
	// Copied before the null test, so a failed load keeps the loader's own reason.
	ourLastError = loader->GetLastError();
	if (!image)
		return nullptr;
	// A negative depth keeps the loader's; 0 counts as a request, which ConvertTo refuses.
	if (aBitsPerPixel >= 0 && u32(aBitsPerPixel) != image->myBitsPerPixel && !image->ConvertTo(u32(aBitsPerPixel)))
	{
		QC_ERROR("Failed to convert image %s at load", aPath);
		ourLastError = QC_IMAGE_OUT_OF_MEMORY;
		QC_Image::Delete(image);
		return nullptr;
	}
	if ((aWidth >= 0 && aWidth != image->myWidth) || (aHeight >= 0 && aHeight != image->myHeight))
	{
		// Each side is settled on its own and proportions are not kept: a 64 x 32 image asked for
		// width 128 and height -1 becomes 128 x 32.
		s32 width = aWidth >= 0 ? aWidth : image->myWidth;
		s32 height = aHeight >= 0 ? aHeight : image->myHeight;
		if (!image->Scale(width, height, false, false))
		{
			QC_ERROR("Failed to convert image %s at load", aPath);
			ourLastError = QC_IMAGE_OUT_OF_MEMORY;
			QC_Image::Delete(image);
			return nullptr;
		}
	}
	ourLastError = QC_IMAGE_OK;
	return image;
}

QC_Image* QC_ImageFactory::LoadImage(const char* aPath, s32 aBitsPerPixel, s32 aWidth, s32 aHeight)
{
	return Load(ourFactory, aPath, aBitsPerPixel, aWidth, aHeight, -1, -1, -1, -1);
}

bool QC_ImageFactory::Save(QC_ImageFactory* aFactory, const char* aPath, QC_Image* anImage, s32 aBitsPerPixel)
{
	if (!aFactory)
		return false;
	if (!aPath)
	{
		QC_ERROR("NULL passed as filename to QC_ImageFactory::Save()");
		ourLastError = QC_IMAGE_FILE_NOT_FOUND;
		return false;
	}
	QC_IImageSaver* saver = aFactory->FindSaver(aPath);
	if (!saver)
	{
		QC_ERROR("No image saver found for type %s in file %s", QF_File::GetExtension(aPath), aPath);
		ourLastError = QC_IMAGE_NO_FILTER;
		return false;
	}
	if (!anImage)
	{
		QC_ERROR("Internal error when saving %s", aPath);
		ourLastError = QC_IMAGE_INTERNAL;
		return false;
	}
	bool savedFlag;
	// Only -1 stands for the image's own depth here; another negative value such as -2 takes the
	// second branch and is refused after the clone is made.
	if (aBitsPerPixel == -1 || u32(aBitsPerPixel) == anImage->myBitsPerPixel)
	{
		savedFlag = saver->Save(aPath, anImage, nullptr);
	}
	else
	{
		// ConvertTo works in place, so the conversion is done on a clone to leave the caller's
		// image alone.
		QC_Image* copy = QC_Image::Clone(anImage);
		if (!copy)
		{
			QC_ERROR("Internal error when saving %s", aPath);
			ourLastError = QC_IMAGE_OUT_OF_MEMORY;
			return false;
		}
		if (aBitsPerPixel < 0 || !copy->ConvertTo(u32(aBitsPerPixel)))
		{
			QC_ERROR("Failed to convert image %s for saving", aPath);
			ourLastError = QC_IMAGE_OUT_OF_MEMORY;
			QC_Image::Delete(copy);
			return false;
		}
		savedFlag = saver->Save(aPath, copy, nullptr);
		QC_Image::Delete(copy);
	}
	ourLastError = saver->GetLastError();
	if (!savedFlag)
	{
		QC_ERROR("Failed to save image %s. Reason: %s", aPath, GetErrorText(ourLastError));
		return false;
	}
	ourLastError = QC_IMAGE_OK;
	return true;
}

s32 QC_ImageFactory::GetLastError()
{
	return ourLastError;
}

const char* QC_ImageFactory::GetErrorText(s32 aCode)
{
	// Indexed by QC_ImageError, so a new code needs its text at the same position. With eight
	// texts, codes 0 to 7 are answered and -1 or 8 gets the fallback.
	static const char* const ourTexts[] = {
		"No errors in image importer/exporter",
		"The image file was not found/could not be created",
		"The image file was corrupted",
		"The image file contains features unsupported by the filter",
		"An internal error has occurred (Out of memory)",
		"The load/save arguments for width, height or bpp are invalidin the image import/export. Are you trying to load a RAW or R32file without specifying width/height/bpp?",
		"An internal error occurred in the image filter",
		"No filter found for the specified image type",
	};
	if (aCode < 0 || aCode >= s32(sizeof(ourTexts) / sizeof(ourTexts[0])))
		return "INVALID ERROR DESCRIPTION!";
	return ourTexts[aCode];
}

bool QC_ImageFactory::RegisterDefaults()
{
	// The chain stops at the first failure, so no later object is created or added once AddLoader
	// or AddSaver has emptied the lists.
	return AddLoader(new QC_TGALoader) && AddLoader(new QC_PSDLoader) && AddLoader(new QC_RAWLoader) &&
		AddLoader(new QC_R32Loader) && AddLoader(new QC_DDSLoader) && AddSaver(new QC_TGASaver) &&
		AddSaver(new QC_DDSSaver) && AddSaver(new QC_RAWSaver);
}
