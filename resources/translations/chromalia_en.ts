<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>Application</name>
    <message>
        <source>Unbekannter Fehler</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Bestätigung</source>
        <translation>Confirmation</translation>
    </message>
</context>
<context>
    <name>HelpViewer</name>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Die Hilfedatei »%1« kann nicht geöffnet werden.</source>
        <translation>The help file “%1” cannot be opened.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Aqua</source>
        <translation>aqua</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>blue</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation>yellow</translation>
    </message>
    <message>
        <source>Grau</source>
        <translation>grey</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>green</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>red</translation>
    </message>
    <message>
        <source>Violett</source>
        <translation>violet</translation>
    </message>
    <message>
        <source>Ihre Aufgabe:</source>
        <translation>Your task:</translation>
    </message>
    <message>
        <source>Spielfeld:</source>
        <translation>Field:</translation>
    </message>
    <message>
        <source>Punkte:</source>
        <translation>Points:</translation>
    </message>
    <message>
        <source>Leben:</source>
        <translation>Lives:</translation>
    </message>
    <message>
        <source>Züge:</source>
        <translation>Left:</translation>
    </message>
    <message>
        <source>&amp;Spiel</source>
        <translation>&amp;Game</translation>
    </message>
    <message>
        <source>&amp;Neu</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Tipp</source>
        <translation>&amp;Hint</translation>
    </message>
    <message>
        <source>&amp;Highscore anzeigen</source>
        <translation>High &amp;scores</translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>&amp;Optionen</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>Schwierigkeits&amp;grad</source>
        <translation>&amp;Difficulty</translation>
    </message>
    <message>
        <source>&amp;Leicht (40 Züge)</source>
        <translation>&amp;Easy (40 moves)</translation>
    </message>
    <message>
        <source>&amp;Mittel (30 Züge)</source>
        <translation>&amp;Medium (30 moves)</translation>
    </message>
    <message>
        <source>&amp;Schwer (20 Züge)</source>
        <translation>&amp;Hard (20 moves)</translation>
    </message>
    <message>
        <source>Ü&amp;ben (unbegrenzt, keine Punktwertung)</source>
        <translation>&amp;Practice (no limit, no points)</translation>
    </message>
    <message>
        <source>&amp;Soundeffekte</source>
        <translation>&amp;Sound effects</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Programminfo</source>
        <translation>&amp;About Chromalia</translation>
    </message>
    <message>
        <source>Dieses Programm benötigt zur Ausführung eine Bildschirmauflösung von mindestens 800 x 600 Pixel. Bitte ändern Sie zuvor die entsprechenden Einstellungen in der Systemsteuerung.</source>
        <translation>This program needs a screen resolution of at least 800 x 600 pixels. Please change the display settings first.</translation>
    </message>
    <message>
        <source>Programm beenden?</source>
        <translation>Quit the program?</translation>
    </message>
    <message>
        <source>Punkte</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>Leben</source>
        <translation>Lives</translation>
    </message>
    <message>
        <source>Züge</source>
        <translation>Moves left</translation>
    </message>
    <message>
        <source>leer</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>Tauschen ist an der Reihe</source>
        <translation>Next move: swap</translation>
    </message>
    <message>
        <source>Umfärben ist an der Reihe</source>
        <translation>Next move: recolour</translation>
    </message>
    <message>
        <source>Aufgabe %1: %2</source>
        <translation>Target %1: %2</translation>
    </message>
    <message>
        <source>Spielfeld %1: %2</source>
        <translation>Field %1: %2</translation>
    </message>
    <message>
        <source>, ausgewählt</source>
        <translation>, selected</translation>
    </message>
    <message>
        <source>, Tipp</source>
        <translation>, hint</translation>
    </message>
    <message>
        <source>&amp;Rückgängig</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Wiederholen</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>&amp;Nur lösbare Aufgaben</source>
        <translation>&amp;Only solvable puzzles</translation>
    </message>
    <message>
        <source>Chromalia.hlp</source>
        <translation>Chromalia.en.hlp</translation>
    </message>
    <message>
        <source>Das gespeicherte Spiel kann nicht fortgesetzt werden: %1

Die Datei %2 bleibt unverändert liegen.</source>
        <translation>The saved game cannot be continued: %1

The file %2 stays as it is.</translation>
    </message>
    <message>
        <source>Das gespeicherte Spiel kann nicht fortgesetzt werden: %1

Die Datei wurde zum Nachsehen in %2 umbenannt. Mit „Neu“ beginnen Sie ein neues Spiel.</source>
        <translation>The saved game cannot be continued: %1

The file has been renamed to %2 for you to look at. “New” starts a new game.</translation>
    </message>
    <message>
        <source>&amp;Weniger Bewegung</source>
        <translation>&amp;Reduce motion</translation>
    </message>
    <message>
        <source>Highscore e&amp;xportieren…</source>
        <translation>E&amp;xport highscore…</translation>
    </message>
    <message>
        <source>Highscore &amp;importieren…</source>
        <translation>&amp;Import highscore…</translation>
    </message>
    <message>
        <source>Vollbild</source>
        <translation>Full size</translation>
    </message>
    <message>
        <source>Menü</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Dieser Browser kann nichts speichern: Highscore, Bild und Spielstand gehen beim Schließen verloren.</source>
        <translation>This browser cannot keep anything: the highscore, the picture and the game are lost when the page closes.</translation>
    </message>
</context>
<context>
    <name>Texts</name>
    <message>
        <source>Möchten Sie das aktuelle Spiel wirklich abbrechen?</source>
        <translation>Do you really want to abandon the current game?</translation>
    </message>
    <message>
        <source>Wenn Sie jetzt den Schwierigkeitsgrad ändern, wird das aktuelle Spiel abgebrochen und ein neues begonnen.

Fortfahren?</source>
        <translation>If you change the difficulty now, the current game is abandoned and a new one begins.

Continue?</translation>
    </message>
    <message>
        <source>Leider haben Sie diese Spielrunde verloren.</source>
        <translation>Sorry, you have lost this round.</translation>
    </message>
    <message>
        <source>Leider haben Sie all Ihre Leben aufgebraucht und das Spiel somit verloren.</source>
        <translation>Sorry, you have used up all your lives and so lost the game.</translation>
    </message>
    <message>
        <source>Fehler beim Laden der DLL</source>
        <translation>Error loading the DLL</translation>
    </message>
    <message>
        <source>Datei nicht gefunden</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>Ungültiger Dateiname</source>
        <translation>Invalid file name</translation>
    </message>
    <message>
        <source>Zu viele geöffnete Dateien</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>Dateizugriff verweigert</source>
        <translation>File access denied</translation>
    </message>
    <message>
        <source>Versuch hinter dem Dateiende zu lesen</source>
        <translation>Read beyond end of file</translation>
    </message>
    <message>
        <source>Zu wenig Speicherplatz</source>
        <translation>Disk full</translation>
    </message>
    <message>
        <source>Ungültige numerische Eingabe</source>
        <translation>Invalid numeric format</translation>
    </message>
    <message>
        <source>Unbekannter Fehlercode</source>
        <translation>Unknown error code</translation>
    </message>
    <message>
        <source>Die Datei wurde nicht gefunden</source>
        <translation>The file was not found</translation>
    </message>
    <message>
        <source>Auf die Datei kann nicht zugegriffen werden</source>
        <translation>The file cannot be accessed</translation>
    </message>
    <message>
        <source>Die Datei ist keine gültige AVI-Datei</source>
        <translation>The file is not a valid AVI file</translation>
    </message>
    <message>
        <source>Die Datei enthält weder Bild noch Ton</source>
        <translation>The file holds neither picture nor sound</translation>
    </message>
    <message>
        <source>Das Kompressionsverfahren der Datei wird nicht unterstützt</source>
        <translation>The file&apos;s compression method is not supported</translation>
    </message>
    <message>
        <source>Das Videobild ist zu groß</source>
        <translation>The video picture is too large</translation>
    </message>
    <message>
        <source>Nicht genügend Arbeitsspeicher für die Wiedergabe</source>
        <translation>Not enough memory for playback</translation>
    </message>
    <message>
        <source>Die Datei ist beschädigt</source>
        <translation>The file is damaged</translation>
    </message>
    <message>
        <source>Der Treiber des Videogeräts fehlt oder ist beschädigt</source>
        <translation>The video device&apos;s driver is missing or damaged</translation>
    </message>
    <message>
        <source>Der Gerätetyp wird nicht unterstützt</source>
        <translation>The device type is not supported</translation>
    </message>
    <message>
        <source>Kein MCI-Gerät geöffnet</source>
        <translation>No MCI device open</translation>
    </message>
    <message>
        <source>Der Ordner %1 kann nicht angelegt werden</source>
        <translation>The folder %1 cannot be created</translation>
    </message>
    <message>
        <source>Es wird nun in %1 ein Ordner namens »CL_Temp« angelegt, der sämtliche Dateien, die für das Spiel benötigt werden, aufnimmt.
Dieser Ordner kann ggf. problemlos gelöscht werden.</source>
        <translation>A folder named “CL_Temp” will now be created in %1 to hold all the files the game needs.
This folder can safely be deleted later if need be.</translation>
    </message>
    <message>
        <source>nach %1 kann nicht geschrieben werden</source>
        <translation>Cannot write to %1</translation>
    </message>
    <message>
        <source>E/A-Fehler %1</source>
        <translation>I/O error %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; übernehmen?</source>
        <translation>Accept &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Die Datei ist kein Chromalia-Spielstand.</source>
        <translation>The file is not a saved Chromalia game.</translation>
    </message>
    <message>
        <source>Der Spielstand stammt aus einer neueren Version von Chromalia (Format %1).</source>
        <translation>The saved game comes from a newer version of Chromalia (format %1).</translation>
    </message>
    <message>
        <source>Der Spielstand ist größer als %1 Bytes.</source>
        <translation>The saved game is larger than %1 bytes.</translation>
    </message>
    <message>
        <source>Zeile %1 des Spielstands ist unleserlich.</source>
        <translation>Line %1 of the saved game cannot be read.</translation>
    </message>
    <message>
        <source>Im Spielstand fehlt „%1“.</source>
        <translation>The saved game lacks “%1”.</translation>
    </message>
    <message>
        <source>Im Spielstand ist der Wert von „%1“ ungültig.</source>
        <translation>The value of “%1” in the saved game is invalid.</translation>
    </message>
    <message>
        <source>Im Spielstand passt „%1“ nicht zum Spiel.</source>
        <translation>“%1” in the saved game does not fit the game.</translation>
    </message>
    <message>
        <source>Im Spielstand ist Zug %1 des Verlaufs nach den Regeln nicht erlaubt.</source>
        <translation>Move %1 of the saved game’s history breaks the rules.</translation>
    </message>
    <message>
        <source>Die Datei lässt sich nicht lesen.</source>
        <translation>The file cannot be read.</translation>
    </message>
</context>
<context>
    <name>highscore::NameInputBox</name>
    <message>
        <source>Highscoreeintrag</source>
        <translation>High score entry</translation>
    </message>
    <message>
        <source>Bitte Name angeben</source>
        <translation>Please enter your name</translation>
    </message>
    <message>
        <source>Dieses Zeichen ist nicht möglich.</source>
        <translation>This character is not possible.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>highscore::TForm6</name>
    <message>
        <source>Highscore</source>
        <translation>High scores</translation>
    </message>
    <message>
        <source>leer</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>info::TForm3</name>
    <message>
        <source>© 2026 Das Chromalia-Team</source>
        <translation>© 2026 The Chromalia team</translation>
    </message>
    <message>
        <source>Das Chromalia-Team</source>
        <translation>The Chromalia team</translation>
    </message>
    <message>
        <source>Computergeneriert</source>
        <translation>Computer-generated</translation>
    </message>
    <message>
        <source>Programminfo</source>
        <translation>About Chromalia</translation>
    </message>
    <message>
        <source>presented by</source>
        <translation>presented by</translation>
    </message>
    <message>
        <source>Spiel, Programmgrafiken &amp; Musik:</source>
        <translation>Game, graphics &amp; music:</translation>
    </message>
    <message>
        <source>Fotos:</source>
        <translation>Photos:</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>pictures::TForm5</name>
    <message>
        <source>Vollbild (Schließen durch Mausklick innerhalb des Fensters)</source>
        <translation>Full size (click inside the window to close)</translation>
    </message>
</context>
</TS>
