// PLCO_Map's diagnostic dump (see WriteDiagnostics in PLCO_Map.h).
#include "PLCO_Map.h"

#include "PLCO_Directory.h"
#include "PLCO_MapOverlay.h"
#include "QC_Debug.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QC_Str.h"
#include "QF_File.h"

namespace
{
	// Writes a picture of the height grid and a list of the craters into the user's documents
	// folder, so that a server and a client can be compared. The two runs use different names, and
	// the client's run also loads the server's picture to make a difference image. The server's
	// dump therefore has to be in the same folder before the client's, or the comparison fails.
	const char* const locServerImage = "ds.tga";
	const char* const locClientImage = "client.tga";
	const char* const locDiffImage = "diff.tga";
	const char* const locServerText = "server.txt";
	const char* const locClientText = "client.txt";

	bool locSaveImage(const char* aPath, QC_Image* anImage)
	{
		if (QC_ImageFactory::Save(QC_ImageFactory::GetInstance(), aPath, anImage, 8))
			return true;
		QC_ERROR("PLCO_Map::WriteDiagnostics(): failed to write '%s'", aPath);
		return false;
	}

	// Compares anImage with the server's image at aServerPath and writes the
	// differences to aDiffPath.
	bool locWriteDiff(const char* aServerPath, const char* aDiffPath, const QC_Image& anImage)
	{
		QC_Image* server = QC_ImageFactory::LoadImage(aServerPath, 8, -1, -1);
		if (!server || server->myWidth != anImage.myWidth || server->myHeight != anImage.myHeight)
		{
			QC_ERROR("PLCO_Map::WriteDiagnostics(): no server image of %d x %d in '%s' to compare with", anImage.myWidth,
				anImage.myHeight, aServerPath);
			QC_Image::Delete(server);
			return false;
		}
		// Reuses the server's image for the result: white for a pixel that differs, by however
		// little, and black for an equal one.
		for (s32 i = 0; i < anImage.mySize; ++i)
			server->myData[i] = server->myData[i] != anImage.myData[i] ? 255 : 0;
		const bool savedFlag = locSaveImage(aDiffPath, server);
		QC_Image::Delete(server);
		return savedFlag;
	}
}

bool PLCO_Map::WriteDiagnostics(bool aClientFlag) const
{
	QC_Str<char> folder;
	if (!PLCO_Directory::GetDocumentsPath(folder, nullptr))
	{
		QC_ERROR("PLCO_Map::WriteDiagnostics(): no user folder");
		return false;
	}
	folder += "/";
	if (!QF_File::CreatePath(folder))
	{
		QC_ERROR("PLCO_Map::WriteDiagnostics(): failed to create '%s'", folder.GetText());
		return false;
	}
	QC_Str<char> imagePath(folder);
	imagePath += aClientFlag ? locClientImage : locServerImage;
	QC_Str<char> serverPath(folder);
	serverPath += locServerImage;
	QC_Str<char> diffPath(folder);
	diffPath += locDiffImage;
	QC_Str<char> textPath(folder);
	textPath += aClientFlag ? locClientText : locServerText;

	// From here on a failure is noted and the remaining outputs are still attempted.
	bool okFlag = true;
	QC_Image* image = myGrid ? QC_Image::Create(8, myWidth, myHeight) : nullptr;
	if (!image)
	{
		QC_ERROR("PLCO_Map::WriteDiagnostics(): no height grid image of %d x %d", myWidth, myHeight);
		okFlag = false;
	}
	else
	{
		// Keeps the high byte, half a world unit per grey level: samples 5120 and 5375 both become
		// 20, so small differences can stay out of the difference image.
		for (s32 i = 0; i < image->mySize; ++i)
			image->myData[i] = u8(myGrid[i] >> 8);
		okFlag = locSaveImage(imagePath, image);
		// The call stands before okFlag so that a failed save does not skip the comparison.
		if (aClientFlag)
			okFlag = locWriteDiff(serverPath, diffPath, *image) && okFlag;
		QC_Image::Delete(image);
	}

	QC_Str<char> text;
	for (const PLCO_MapOverlay* overlay : myAllOverlays)
	{
		// Only craters get a deepest offset, and theirs stays 0 until their last step is done.
		if (overlay->myKind != PLCO_MapOverlay::KIND_CRATER)
			continue;
		QC_Str<char> line;
		line.Format("pos %i, %i. size %i, %i. myMaxNegativeOffsetAfterDeform %i. \n", overlay->myFirstColumn,
			overlay->myFirstRow, overlay->myWidth, overlay->myHeight, s32(overlay->myDeepestOffset));
		text += line;
	}
	QF_File file;
	if (!file.Open(textPath, QF_File::MODE_WRITE) || (text.GetLength() > 0 && !file.Write(text.GetText(), text.GetLength()))
		|| !file.Close())
	{
		QC_ERROR("PLCO_Map::WriteDiagnostics(): failed to write '%s'", textPath.GetText());
		okFlag = false;
	}
	return okFlag;
}
