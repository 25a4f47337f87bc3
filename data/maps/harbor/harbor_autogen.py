# The harbor mission's generated script: it counts the matches it saw start
# and keeps the count, as text, in a save game.
myStarts = 0


def OnGameStarted():
    global myStarts
    myStarts += 1


def OnSave():
    return "starts=%d" % myStarts


def OnLoad(aState):
    global myStarts
    key, _, value = aState.partition("=")
    myStarts = int(value) if key == "starts" and value.isdigit() else 0
