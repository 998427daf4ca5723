#pragma once

#include <memory>
#include <string>

#include "05-script/CScriptValue.h"

class CNodeBase;
class CVisualClass;

// The builders of the nodes an adventure scene shows: backgrounds, characters, faces and sprites. Each makes the
// node from a class name of the class-definition files or an image file's full path (a name with ".") and turns
// the placement words of its kind into concrete values in place, so that the caller only applies them. The
// adventure actions and the scene-element statements of the engine scripts share them. A name that yields no
// node stops the program ("Internal Error").

// Source-file ids of the builders' faults.
inline constexpr int kBackNodeFileId = 38072;
inline constexpr int kCharNodeFileId = 38082;
inline constexpr int kFaceNodeFileId = 38094;
inline constexpr int kSpriteNodeFileId = 38132;

// A background at (0, 0), depth 0: a colour gives an 800 x 600 rectangle; a back class name its class's node (the
// name counts as a seen gallery graphic, a picture class's image as used); a file name an image (used). Origins
// "Default" become the class's, else "Center" and "Middle".
std::unique_ptr<CNodeBase> MakeBackNode(const CScriptValue& picture, CScriptValue& originX, CScriptValue& originY);

// A character at (0, 0), depth 1000: the class of that name in the character id's group, or an image file. existing
// is the node shown under the character's name, or null. Without it x and y "Intact" become 400 and 600; x "L",
// "C", "R" become 200, 400, 600; z "Intact" becomes the void value (keep the old node's place in the drawing order)
// with existing, else 1000; any z but "Intact" or an int stops the program. Origins "Default" become the class's,
// else "Center" and "Bottom".
std::unique_ptr<CNodeBase> MakeCharNode(const std::string& picture, const CNodeBase* existing, const std::string& id,
                                        CScriptValue& x, CScriptValue& y, CScriptValue& z, CScriptValue& originX,
                                        CScriptValue& originY);

// A face: null for "None", and for "Default" without a character or without a "Default" face class of the
// character; a file name gives an image, any other name the character's face class of that name (none stops the
// program). visualClass receives the class the node came from, or null. Face images are not recorded as used.
std::unique_ptr<CNodeBase> MakeFaceNode(const std::string& face, const std::string& character,
                                        const CVisualClass*& visualClass);

// Settles a face's placement: the node (may be null) takes the depth (an int value); while no face is shown x and
// y "Intact" become "InLeft" and "InBottom" (with a face shown they stay, so the new face keeps its prototype's
// place); origins "Default" become the class's, else "Center" and "Bottom".
void SettleFacePlacement(CNodeBase* node, bool faceShown, CScriptValue& x, CScriptValue& y, const CScriptValue& depth,
                         CScriptValue& originX, CScriptValue& originY, const CVisualClass* visualClass);

// A sprite at (0, 0), depth 1000: the sprite class of that name (its image recorded as used, the name as a seen
// gallery graphic) or an image file (used). old is the sprite shown under the same name, or null. Without it x "Intact"
// becomes 400 and y "Intact" 300; x "L", "C", "R" become 200, 400, 600; z "Intact" becomes the void value with old,
// else 1000; any z but "Intact" or an int stops the program. Origins "Default" become the class's, else "Center"
// and "Middle".
std::unique_ptr<CNodeBase> MakeSpriteNode(const CNodeBase* old, const std::string& obj, CScriptValue& x,
                                          CScriptValue& y, CScriptValue& z, CScriptValue& originX,
                                          CScriptValue& originY);
