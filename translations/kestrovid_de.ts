<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>FileDialogs</name>
    <message>
        <source>Common Video Files</source>
        <translation>Gängige Videodateien</translation>
    </message>
    <message>
        <source>MPEG Files(.mpg,*.mpeg,*.mp2,*.mp4,*.mpe,*.m4v)</source>
        <translation>MPEG-Dateien(.mpg,*.mpeg,*.mp2,*.mp4,*.mpe,*.m4v)</translation>
    </message>
    <message>
        <source>Windows Media Files(*.wmv,*.asf)</source>
        <translation>Windows-Media-Dateien(*.wmv,*.asf)</translation>
    </message>
    <message>
        <source>AVI Files(*.avi)</source>
        <translation>AVI-Dateien(*.avi)</translation>
    </message>
    <message>
        <source>QuickTime Files-Ver2 or less(*.mov)</source>
        <translation>QuickTime-Dateien bis Version 2(*.mov)</translation>
    </message>
    <message>
        <source>All Files(*.*)</source>
        <translation>Alle Dateien(*.*)</translation>
    </message>
    <message>
        <source>Select one or more video files</source>
        <translation>Eine oder mehrere Videodateien wählen</translation>
    </message>
    <message>
        <source>Select folder to add</source>
        <translation>Ordner zum Hinzufügen wählen</translation>
    </message>
</context>
<context>
    <name>FileListModel</name>
    <message>
        <source>File Path</source>
        <translation>Dateipfad</translation>
    </message>
    <message>
        <source>Conversion Status</source>
        <translation>Umwandlung</translation>
    </message>
    <message>
        <source>Time Length</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>Größe</translation>
    </message>
</context>
<context>
    <name>FormatPanel</name>
    <message>
        <source>Save &amp;&amp; Close</source>
        <translation>Speichern &amp;&amp; schließen</translation>
    </message>
    <message>
        <source>Save and Close (Esc)</source>
        <translation>Speichern und schließen (Esc)</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>Standard wiederherstellen</translation>
    </message>
    <message>
        <source>Output Category:</source>
        <translation>Kategorie:</translation>
    </message>
    <message>
        <source>Output Video Codec:</source>
        <translation>Videocodec:</translation>
    </message>
    <message>
        <source>Output File Format (Container):</source>
        <translation>Dateiformat (Container):</translation>
    </message>
    <message>
        <source>Output Format(Container):</source>
        <translation>Format (Container):</translation>
    </message>
    <message>
        <source>Output Audio Options</source>
        <translation>Audio-Optionen</translation>
    </message>
    <message>
        <source>Output Audio Codec:</source>
        <translation>Audiocodec:</translation>
    </message>
    <message>
        <source>Sampling Rate:</source>
        <translation>Abtastrate:</translation>
    </message>
    <message>
        <source>Bitrate:</source>
        <translation>Bitrate:</translation>
    </message>
    <message>
        <source>Channels:</source>
        <translation>Kanäle:</translation>
    </message>
    <message>
        <source>Output Video Options</source>
        <translation>Video-Optionen</translation>
    </message>
    <message>
        <source>Video Size:</source>
        <translation>Bildgröße:</translation>
    </message>
    <message>
        <source>Aspect Ratio:</source>
        <translation>Seitenverhältnis:</translation>
    </message>
    <message>
        <source>Frame rate:</source>
        <translation>Bildrate:</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Voreinstellungen</translation>
    </message>
    <message>
        <source>Custom (Advanced)</source>
        <translation>Eigenes Format (für Kenner)</translation>
    </message>
</context>
<context>
    <name>FormatState</name>
    <message>
        <source>Category:</source>
        <translation>Kategorie:</translation>
    </message>
    <message>
        <source>, Codec:</source>
        <translation>, Codec:</translation>
    </message>
    <message>
        <source>, Container:</source>
        <translation>, Container:</translation>
    </message>
    <message>
        <source>Container:</source>
        <translation>Container:</translation>
    </message>
    <message>
        <source>, Video Codec:</source>
        <translation>, Videocodec:</translation>
    </message>
    <message>
        <source>, Audio Codec:</source>
        <translation>, Audiocodec:</translation>
    </message>
    <message>
        <source>Channels Field in the custom Format can not be empty.</source>
        <translation>Das Feld „Kanäle“ des eigenen Formats darf nicht leer sein.</translation>
    </message>
    <message>
        <source>Frame Rate Field in the custom Format can not be empty.</source>
        <translation>Das Feld „Bildrate“ des eigenen Formats darf nicht leer sein.</translation>
    </message>
    <message>
        <source>Audio Bitrate Field in the custom Format can not be empty.</source>
        <translation>Das Feld „Audio-Bitrate“ des eigenen Formats darf nicht leer sein.</translation>
    </message>
    <message>
        <source>Video Bitrate Field in the custom Format can not be empty.</source>
        <translation>Das Feld „Video-Bitrate“ des eigenen Formats darf nicht leer sein.</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Kestrovid Help</source>
        <translation>Kestrovid-Hilfe</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Close (Esc)</source>
        <translation>Schließen (Esc)</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Selected Folder is empty.</source>
        <translation>Der gewählte Ordner ist leer.</translation>
    </message>
    <message>
        <source>The list is empty, Please add Video files from step 1</source>
        <translation>Die Liste ist leer. Bitte fügen Sie in Schritt 1 Videodateien hinzu.</translation>
    </message>
    <message>
        <source>Output Folder is not exist and can not be created.</source>
        <translation>Der Zielordner existiert nicht und kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Error converting file: </source>
        <translation>Fehler beim Umwandeln der Datei: </translation>
    </message>
    <message>
        <source>Command Line is empty</source>
        <translation>Die Befehlszeile ist leer</translation>
    </message>
    <message>
        <source>File or command not found</source>
        <translation>Datei oder Befehl nicht gefunden</translation>
    </message>
    <message>
        <source>An error occured while Adding File<byte value="xd"/></source>
        <translation>Beim Hinzufügen der Datei ist ein Fehler aufgetreten<byte value="xd"/></translation>
    </message>
    <message>
        <source>Some files are not supported or already exist and will not be added</source>
        <translation>Einige Dateien werden nicht unterstützt oder sind schon in der Liste und werden nicht hinzugefügt</translation>
    </message>
    <message>
        <source>Error Occured while Loading Presets.<byte value="xd"/>
</source>
        <translation>Beim Laden der Voreinstellungen ist ein Fehler aufgetreten.<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Error Occured while Loading Codecs.<byte value="xd"/>
</source>
        <translation>Beim Laden der Codecs ist ein Fehler aufgetreten.<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Error occured while getting paramters<byte value="xd"/>
</source>
        <translation>Beim Ermitteln der Parameter ist ein Fehler aufgetreten<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>No program was found to play the file<byte value="xd"/>
%1</source>
        <translation>Es wurde kein Programm gefunden, das die Datei abspielt<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>No output file was given.</source>
        <translation>Es wurde keine Zieldatei angegeben.</translation>
    </message>
    <message>
        <source>Cannot write into the folder %1: %2</source>
        <translation>In den Ordner %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The converted file could not be saved as %1: %2</source>
        <translation>Die umgewandelte Datei konnte nicht als %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>already in the list</source>
        <translation>schon in der Liste</translation>
    </message>
    <message>
        <source>not a video the encoder can read</source>
        <translation>kein Video, das der Encoder lesen kann</translation>
    </message>
    <message>
        <source>no file type</source>
        <translation>kein Dateityp</translation>
    </message>
    <message>
        <source>excluded type .</source>
        <translation>ausgeschlossener Typ .</translation>
    </message>
    <message>
        <source>The probe helper %1 could not start; the files are measured without it.</source>
        <translation>Das Prüfprogramm %1 konnte nicht starten; die Dateien werden ohne es vermessen.</translation>
    </message>
    <message>
        <source>The encoder %1 was ended by signal %2 (%3).</source>
        <translation>Der Encoder %1 wurde durch das Signal %2 (%3) beendet.</translation>
    </message>
    <message>
        <source>no picture or sound a decoder can read</source>
        <translation>kein Bild und kein Ton, den ein Decoder lesen kann</translation>
    </message>
    <message>
        <source>%1: %2, named by KESTROVID_FFMPEG (%3)</source>
        <translation>%1: %2, angegeben in KESTROVID_FFMPEG (%3)</translation>
    </message>
    <message>
        <source>%1: %2 (%3)</source>
        <translation>%1: %2 (%3)</translation>
    </message>
    <message>
        <source>The saved format choice %1 in %2 names nothing that can be chosen; it is not used.</source>
        <translation>Die gespeicherte Formatwahl %1 in %2 bezeichnet nichts Wählbares; sie wird nicht verwendet.</translation>
    </message>
    <message>
        <source>the registry</source>
        <translation>der Registrierung</translation>
    </message>
    <message>
        <source>Cannot read the folder %1: %2</source>
        <translation>Der Ordner %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>larger than %1 bytes</source>
        <translation>größer als %1 Bytes</translation>
    </message>
    <message>
        <source>not a text file</source>
        <translation>keine Textdatei</translation>
    </message>
    <message>
        <source>not a settings file</source>
        <translation>keine Einstellungsdatei</translation>
    </message>
    <message>
        <source>every backup name is taken</source>
        <translation>jeder Name für die Sicherung ist vergeben</translation>
    </message>
    <message>
        <source>Your choices cannot be saved: %1</source>
        <translation>Ihre Einstellungen können nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>The settings file %1 could not be read (%2). It was kept as %3, and the first-start choices are used.</source>
        <translation>Die Einstellungsdatei %1 konnte nicht gelesen werden (%2). Sie wurde als %3 aufbewahrt; es gelten die Einstellungen des ersten Starts.</translation>
    </message>
    <message>
        <source>The settings file %1 could not be read (%2), nor be moved aside (%3); the first-start choices are used.</source>
        <translation>Die Einstellungsdatei %1 konnte nicht gelesen (%2) und nicht beiseitegelegt werden (%3); es gelten die Einstellungen des ersten Starts.</translation>
    </message>
    <message>
        <source>The file is no longer there.</source>
        <translation>Die Datei ist nicht mehr vorhanden.</translation>
    </message>
    <message>
        <source>The format&apos;s options cannot be used: %1 (the choice is kept in %2)</source>
        <translation>Die Optionen des Formats sind nicht verwendbar: %1 (die Wahl steht in %2)</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>Datei nicht vorhanden</translation>
    </message>
    <message>
        <source>is a named pipe</source>
        <translation>ist eine benannte Pipe</translation>
    </message>
    <message>
        <source>is a device</source>
        <translation>ist ein Gerät</translation>
    </message>
    <message>
        <source>is a folder</source>
        <translation>ist ein Ordner</translation>
    </message>
    <message>
        <source>is a socket</source>
        <translation>ist ein Socket</translation>
    </message>
    <message>
        <source>is not a plain file</source>
        <translation>ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>%1: leads out of the folder</source>
        <translation>%1: führt aus dem Ordner hinaus</translation>
    </message>
    <message>
        <source>%1: leads out of the folder, to %2</source>
        <translation>%1: führt aus dem Ordner hinaus, nach %2</translation>
    </message>
    <message>
        <source>Line %1 should hold a field but has no &quot;&gt;&quot; after its &quot;&lt;&quot;: %2</source>
        <translation>Zeile %1 sollte ein Feld enthalten, hat aber kein „&gt;“ nach ihrem „&lt;“: %2</translation>
    </message>
    <message>
        <source>Line %1 has no closing tag &lt;/%2&gt;: %3</source>
        <translation>Zeile %1 hat kein schließendes Tag &lt;/%2&gt;: %3</translation>
    </message>
    <message>
        <source>The file has more than %1 lines.</source>
        <translation>Die Datei hat mehr als %1 Zeilen.</translation>
    </message>
    <message>
        <source>The record that starts on line %1 is cut off by the end of the file.</source>
        <translation>Der Eintrag, der in Zeile %1 beginnt, wird vom Ende der Datei abgeschnitten.</translation>
    </message>
    <message>
        <source>File not found: </source>
        <translation>Datei nicht gefunden: </translation>
    </message>
    <message>
        <source>The file %1 cannot be opened: %2</source>
        <translation>Die Datei %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>The file %1 cannot be read: %2</source>
        <translation>Die Datei %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Input past end of file: %1 is empty.</source>
        <translation>Lesen hinter dem Dateiende: %1 ist leer.</translation>
    </message>
    <message>
        <source>The catalog holds no video codec.</source>
        <translation>Der Katalog enthält keinen Videocodec.</translation>
    </message>
    <message>
        <source>The catalog holds no audio codec.</source>
        <translation>Der Katalog enthält keinen Audiocodec.</translation>
    </message>
    <message>
        <source>The settings file %1 could not be read (%2); the first-start choices are used.</source>
        <translation>Die Einstellungsdatei %1 konnte nicht gelesen werden (%2); es gelten die Einstellungen des ersten Starts.</translation>
    </message>
    <message>
        <source>Saved as %1: Windows does not allow the name %2</source>
        <translation>Gespeichert als %1: Windows erlaubt den Namen %2 nicht</translation>
    </message>
</context>
<context>
    <name>Progress</name>
    <message>
        <source> - %1 left</source>
        <translation> - noch %1</translation>
    </message>
    <message>
        <source>Elapsed %1</source>
        <translation>Vergangen: %1</translation>
    </message>
    <message>
        <source>Speed: %1, elapsed %2</source>
        <translation>Tempo: %1, vergangen: %2</translation>
    </message>
    <message>
        <source>almost done</source>
        <translation>fast fertig</translation>
    </message>
    <message>
        <source>about %1 s left</source>
        <translation>noch etwa %1 s</translation>
    </message>
    <message>
        <source>about %1 min left</source>
        <translation>noch etwa %1 min</translation>
    </message>
    <message>
        <source>about %1 h left</source>
        <translation>noch etwa %1 h</translation>
    </message>
    <message>
        <source>about %1 h %2 min left</source>
        <translation>noch etwa %1 h %2 min</translation>
    </message>
    <message>
        <source>Converting %1 of %2</source>
        <translation>Umwandlung %1 von %2</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <extracomment>The batch&apos;s counts, then how long it took: &quot;5 converted, 1 failed in 4:12&quot;.</extracomment>
        <translation>%1 in %2</translation>
    </message>
    <message>
        <source>%1 converted</source>
        <translation>%1 umgewandelt</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1 cancelled</source>
        <translation>%1 abgebrochen</translation>
    </message>
    <message>
        <source>%1 Complete</source>
        <translation>%1 fertig</translation>
    </message>
    <message>
        <source>%1 Error</source>
        <translation>%1 Fehler</translation>
    </message>
    <message>
        <source>%1 Cancelled</source>
        <translation>%1 abgebrochen</translation>
    </message>
    <message>
        <source>Adding files… %1 of %2</source>
        <translation>Dateien werden hinzugefügt… %1 von %2</translation>
    </message>
    <message>
        <source>Paused - </source>
        <translation>Angehalten - </translation>
    </message>
    <message>
        <source>Paused %1 of %2</source>
        <translation>Angehalten bei %1 von %2</translation>
    </message>
</context>
<context>
    <name>Segments</name>
    <message>
        <source>One process: %1</source>
        <translation>Ein Prozess: %1</translation>
    </message>
    <message>
        <source>segments are off</source>
        <translation>Segmente sind ausgeschaltet</translation>
    </message>
    <message>
        <source>the source is too short</source>
        <translation>die Quelle ist zu kurz</translation>
    </message>
    <message>
        <source>%1 segments, %2 at once</source>
        <translation>%1 Segmente, %2 gleichzeitig</translation>
    </message>
    <message>
        <source>, %1 kept from before</source>
        <translation>, %1 von vorher behalten</translation>
    </message>
    <message>
        <source>one encoder uses the cores well</source>
        <translation>ein Encoder nutzt die Kerne gut</translation>
    </message>
    <message>
        <source>the output&apos;s container is not known</source>
        <translation>das Containerformat der Ausgabe ist unbekannt</translation>
    </message>
    <message>
        <source>the source has too few key frames</source>
        <translation>die Quelle hat zu wenige Schlüsselbilder</translation>
    </message>
    <message>
        <source>another conversion of this file is running</source>
        <translation>eine andere Umwandlung dieser Datei läuft</translation>
    </message>
    <message>
        <source>the work folder cannot be written</source>
        <translation>in den Arbeitsordner kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>a segment&apos;s pictures did not match the source (%1 of %2)</source>
        <translation>die Bilder eines Segments passten nicht zur Quelle (%1 von %2)</translation>
    </message>
    <message>
        <source>The piece %1 could not be saved: %2</source>
        <translation>Das Teilstück %1 konnte nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>The segment list could not be written in %1</source>
        <translation>Die Segmentliste konnte nicht in %1 geschrieben werden</translation>
    </message>
    <message>
        <source>the output has no video</source>
        <translation>die Ausgabe hat kein Video</translation>
    </message>
    <message>
        <source>the preset encodes in two passes</source>
        <translation>die Voreinstellung kodiert in zwei Durchgängen</translation>
    </message>
    <message>
        <source>the preset sets the whole output (-target)</source>
        <translation>die Voreinstellung legt die ganze Ausgabe fest (-target)</translation>
    </message>
    <message>
        <source>the options choose their own tracks</source>
        <translation>die Optionen wählen ihre eigenen Spuren</translation>
    </message>
    <message>
        <source>the options cut the output</source>
        <translation>die Optionen schneiden die Ausgabe</translation>
    </message>
    <message>
        <source>the video filter &quot;%1&quot; may look across pictures</source>
        <translation>der Videofilter „%1“ kann über mehrere Bilder hinweg wirken</translation>
    </message>
    <message>
        <source>the frame rate changes</source>
        <translation>die Bildrate ändert sich</translation>
    </message>
    <message>
        <source>the video is copied</source>
        <translation>das Video wird kopiert</translation>
    </message>
    <message>
        <source>the options name no video encoder</source>
        <translation>die Optionen nennen keinen Video-Encoder</translation>
    </message>
    <message>
        <source>the %1 encoder gains nothing from segments</source>
        <translation>der Encoder %1 gewinnt nichts durch Segmente</translation>
    </message>
    <message>
        <source>its pictures could not be indexed (%1)</source>
        <translation>ihre Bilder konnten nicht erfasst werden (%1)</translation>
    </message>
    <message>
        <source>the source cannot be seeked in</source>
        <translation>in der Quelle kann nicht gesprungen werden</translation>
    </message>
    <message>
        <source>the source does not start with a key frame</source>
        <translation>die Quelle beginnt nicht mit einem Schlüsselbild</translation>
    </message>
    <message>
        <source>the source&apos;s frame rate varies</source>
        <translation>die Bildrate der Quelle schwankt</translation>
    </message>
</context>
<context>
    <name>Status</name>
    <message>
        <source>Waiting Conversion</source>
        <translation>Wartet</translation>
    </message>
    <message>
        <source>Unkown Format</source>
        <translation>Unbekanntes Format</translation>
    </message>
    <message>
        <source>Starting...</source>
        <translation>Startet...</translation>
    </message>
    <message>
        <source>Unknown format</source>
        <translation>Unbekanntes Format</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Angehalten</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>%1 Seconds Converted</source>
        <translation>%1 Sekunden umgewandelt</translation>
    </message>
</context>
<context>
    <name>TrackMap</name>
    <message>
        <source>video track %1 (%2)</source>
        <translation>Videospur %1 (%2)</translation>
    </message>
    <message>
        <source>audio track %1 (%2)</source>
        <translation>Tonspur %1 (%2)</translation>
    </message>
    <message>
        <source>subtitle track %1 (%2)</source>
        <translation>Untertitelspur %1 (%2)</translation>
    </message>
    <message>
        <source>Dropped: %1</source>
        <translation>Weggelassen: %1</translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Please Stop Conversion first.</source>
        <translation>Bitte stoppen Sie zuerst die Umwandlung.</translation>
    </message>
    <message>
        <source>Output Video Formats</source>
        <translation>Ausgabeformate</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Three easy steps to convert your video files.</source>
        <translation>In drei einfachen Schritten Ihre Videos umwandeln.</translation>
    </message>
    <message>
        <source>Help (F1)</source>
        <translation>Hilfe (F1)</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Close (Ctrl+Q)</source>
        <translation>Schließen (Strg+Q)</translation>
    </message>
    <message>
        <source>  - Add Video Files/Folders</source>
        <translation>  - Videodateien/Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Add Video File...</source>
        <translation>Videodatei...</translation>
    </message>
    <message>
        <source>Add Folder...</source>
        <translation>Ordner...</translation>
    </message>
    <message>
        <source>Add Video File... (Ctrl+O)</source>
        <translation>Videodatei hinzufügen... (Strg+O)</translation>
    </message>
    <message>
        <source>Add Folder... (Ctrl+Shift+O)</source>
        <translation>Ordner hinzufügen... (Strg+Umschalt+O)</translation>
    </message>
    <message>
        <source>Include sub-folders</source>
        <translation>Mit Unterordnern</translation>
    </message>
    <message>
        <source>&quot;Add Folder...&quot; also adds the videos of every sub-folder</source>
        <translation>„Ordner...“ fügt auch die Videos aller Unterordner hinzu</translation>
    </message>
    <message>
        <source>For Quick Adding:You can drag and drop video files into the below list</source>
        <translation>Schneller geht es: Videodateien einfach in die Liste unten ziehen</translation>
    </message>
    <message>
        <source>Open output folder</source>
        <translation>Zielordner öffnen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Select/Unselect All</source>
        <translation>Alle an/ab</translation>
    </message>
    <message>
        <source>Remove Selected</source>
        <translation>Markierte entfernen</translation>
    </message>
    <message>
        <source>Removes the ticked rows; Delete on the list removes the highlighted ones</source>
        <translation>Entfernt die angehakten Zeilen; Entf in der Liste entfernt die hervorgehobenen</translation>
    </message>
    <message>
        <source>Play Highlighted File</source>
        <translation>Hervorgehobene abspielen</translation>
    </message>
    <message>
        <source>  - Select Output Folder and Format</source>
        <translation>  - Zielordner und Format wählen</translation>
    </message>
    <message>
        <source>Output Folder:</source>
        <translation>Zielordner:</translation>
    </message>
    <message>
        <source>Same folder as input file</source>
        <translation>Ordner der Quelldatei</translation>
    </message>
    <message>
        <source>Other folder</source>
        <translation>Anderer Ordner</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Suchen...</translation>
    </message>
    <message>
        <source>Output Format:</source>
        <translation>Ausgabeformat:</translation>
    </message>
    <message>
        <source>Change...</source>
        <translation>Ändern...</translation>
    </message>
    <message>
        <source>- Click Convert to start conversion</source>
        <translation>- Umwandlung starten</translation>
    </message>
    <message>
        <source>Shutdown after conversion complete</source>
        <translation>Danach herunterfahren</translation>
    </message>
    <message>
        <source>Conversions at once:</source>
        <translation>Gleichzeitig:</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Kestrovid is an easy to use tool to convert your video files to various video formats.</source>
        <translation>Kestrovid wandelt Ihre Videodateien einfach in viele verschiedene Videoformate um.</translation>
    </message>
    <message>
        <source>Home page: </source>
        <translation>Webseite: </translation>
    </message>
    <message>
        <source>Read the </source>
        <translation>Lesen Sie die </translation>
    </message>
    <message>
        <source>Kestrovid is using </source>
        <translation>Kestrovid verwendet </translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Close (Esc)</source>
        <translation>Schließen (Esc)</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Convert All</source>
        <translation>Alle umwandeln</translation>
    </message>
    <message>
        <source>Convert Selected</source>
        <translation>Markierte umwandeln</translation>
    </message>
    <message>
        <source>No output format is chosen, Please choose an output format in step 2</source>
        <translation>Es ist kein Ausgabeformat gewählt. Bitte wählen Sie in Schritt 2 ein Ausgabeformat.</translation>
    </message>
    <message>
        <source>Select folder to add</source>
        <translation>Ordner zum Hinzufügen wählen</translation>
    </message>
    <message>
        <source>%1% - Kestrovid</source>
        <translation>%1 % - Kestrovid</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>Stop this file</source>
        <translation>Diese Datei abbrechen</translation>
    </message>
    <message>
        <source>Pause all</source>
        <translation>Alle anhalten</translation>
    </message>
    <message>
        <source>Pause or resume</source>
        <translation>Anhalten oder fortsetzen</translation>
    </message>
    <message>
        <source>Resume all</source>
        <translation>Alle fortsetzen</translation>
    </message>
    <message>
        <source>The list of the last session could not be read. It was moved to %1.</source>
        <translation>Die Liste der letzten Sitzung konnte nicht gelesen werden. Sie wurde nach %1 verschoben.</translation>
    </message>
    <message>
        <source>%1 files from the last session, %2 converted, %3 interrupted</source>
        <translation>%1 Dateien aus der letzten Sitzung, %2 umgewandelt, %3 unterbrochen</translation>
    </message>
    <message>
        <source>, %1 no longer there</source>
        <translation>, %1 nicht mehr vorhanden</translation>
    </message>
    <message>
        <source>.
Restore them?</source>
        <translation>.
Wiederherstellen?</translation>
    </message>
    <message>
        <source>Watch folder...</source>
        <translation>Ordner überwachen...</translation>
    </message>
    <message>
        <source>Stop watching</source>
        <translation>Überwachung beenden</translation>
    </message>
    <message>
        <source>Select folder to watch</source>
        <translation>Zu überwachenden Ordner wählen</translation>
    </message>
    <message>
        <source>The watched folder %1 is gone; waiting for it to come back</source>
        <translation>Der überwachte Ordner %1 ist verschwunden; warte, bis er wieder da ist</translation>
    </message>
    <message>
        <source>Watching %1 and its sub-folders for new videos</source>
        <translation>Überwache %1 samt Unterordnern auf neue Videos</translation>
    </message>
    <message>
        <source>Watching %1 for new videos</source>
        <translation>Überwache %1 auf neue Videos</translation>
    </message>
    <message>
        <source>Paused - %1% - Kestrovid</source>
        <translation>Angehalten - %1 % - Kestrovid</translation>
    </message>
    <message>
        <source>Segments of a file:</source>
        <translation>Segmente:</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
</context>
<context>
    <name>kestrovid-cli</name>
    <message>
        <source>Shard %1 of %2 holds none of the %3 files.</source>
        <translation>Teil %1 von %2 enthält keine der %3 Dateien.</translation>
    </message>
    <message>
        <source>%1 is given more than once: the copy is Skipped</source>
        <translation>%1 ist mehrfach angegeben: die Kopie wird übersprungen (Skipped)</translation>
    </message>
    <message>
        <source>cannot write the journal %1: %2</source>
        <translation>das Journal %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Try &apos;kestrovid-cli --help&apos;.</source>
        <translation>Siehe &apos;kestrovid-cli --help&apos;.</translation>
    </message>
    <message>
        <source>no file or folder given</source>
        <translation>keine Datei und kein Ordner angegeben</translation>
    </message>
    <message>
        <source>cannot open the journal %1: %2</source>
        <translation>das Journal %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>no preset category &quot;%1&quot;; categories: %2</source>
        <translation>keine Kategorie „%1“ unter den Voreinstellungen; Kategorien: %2</translation>
    </message>
    <message>
        <source>no preset &quot;%1&quot; in category &quot;%2&quot;; labels: %3</source>
        <translation>keine Voreinstellung „%1“ in der Kategorie „%2“; Namen: %3</translation>
    </message>
    <message>
        <source>no container &quot;%1&quot; for preset &quot;%2&quot;; containers: %3</source>
        <translation>kein Container „%1“ für die Voreinstellung „%2“; Container: %3</translation>
    </message>
    <message>
        <source>no output format chosen; choose an output format with --custom-container</source>
        <translation>kein Ausgabeformat gewählt; wählen Sie eines mit --custom-container</translation>
    </message>
    <message>
        <source>no output format chosen; choose an output format with --category, --codec and --container (see --list-presets)</source>
        <translation>kein Ausgabeformat gewählt; wählen Sie eines mit --category, --codec und --container (siehe --list-presets)</translation>
    </message>
    <message>
        <source>not a plain file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>cannot create the folder %1</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>not open</source>
        <translation>nicht geöffnet</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>unbekannte Option %1</translation>
    </message>
    <message>
        <source>--%1 needs a value</source>
        <translation>--%1 braucht einen Wert</translation>
    </message>
    <message>
        <source>--%1 takes no value</source>
        <translation>--%1 nimmt keinen Wert</translation>
    </message>
    <message>
        <source>--out needs a folder</source>
        <translation>--out braucht einen Ordner</translation>
    </message>
    <message>
        <source>--journal needs a file</source>
        <translation>--journal braucht eine Datei</translation>
    </message>
    <message>
        <source>--watch needs a folder</source>
        <translation>--watch braucht einen Ordner</translation>
    </message>
    <message>
        <source>--jobs takes auto or a number from 1 to %1</source>
        <translation>--jobs nimmt auto oder eine Zahl von 1 bis %1</translation>
    </message>
    <message>
        <source>--segments takes auto, off or a number from 2 to 64</source>
        <translation>--segments nimmt auto, off oder eine Zahl von 2 bis 64</translation>
    </message>
    <message>
        <source>unknown option --%1</source>
        <translation>unbekannte Option --%1</translation>
    </message>
    <message>
        <source>--watch and --dry-run exclude each other</source>
        <translation>--watch und --dry-run schließen einander aus</translation>
    </message>
    <message>
        <source>--out and --same-folder exclude each other</source>
        <translation>--out und --same-folder schließen einander aus</translation>
    </message>
    <message>
        <source>--missing needs --report DIR</source>
        <translation>--missing braucht --report DIR</translation>
    </message>
    <message>
        <source>--report reads a journal folder: it takes no files, --from-list or --shard</source>
        <translation>--report liest einen Journal-Ordner: es nimmt keine Dateien, kein --from-list und kein --shard</translation>
    </message>
    <message>
        <source>preset options (--category, --codec, --container) and custom options exclude each other</source>
        <translation>Optionen der Voreinstellungen (--category, --codec, --container) und des eigenen Formats schließen einander aus</translation>
    </message>
    <message>
        <source>cannot read the list %1: %2</source>
        <translation>die Liste %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1, line %2: not a path as a report writes it (a lone backslash, or an unknown escape)</source>
        <translation>%1, Zeile %2: kein Pfad, wie ein Bericht ihn schreibt (ein einzelner Backslash oder eine unbekannte Escape-Folge)</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>Standardeingabe</translation>
    </message>
    <message>
        <source>paused, %1</source>
        <translation>angehalten, %1</translation>
    </message>
    <message>
        <source>paused</source>
        <translation>angehalten</translation>
    </message>
    <message>
        <source>, paused</source>
        <translation>, angehalten</translation>
    </message>
    <message>
        <source>resumed</source>
        <translation>fortgesetzt</translation>
    </message>
    <message>
        <source>--shard auto needs a Slurm array task (SLURM_ARRAY_TASK_ID and SLURM_ARRAY_TASK_COUNT are not set)</source>
        <translation>--shard auto braucht eine Slurm-Array-Aufgabe (SLURM_ARRAY_TASK_ID und SLURM_ARRAY_TASK_COUNT sind nicht gesetzt)</translation>
    </message>
    <message>
        <source>--shard auto: array task %1 is not one of %2 tasks from %3 in steps of %4; give the array as a range (--array=1-N) or use --shard K/N</source>
        <translation>--shard auto: die Array-Aufgabe %1 ist keine von %2 Aufgaben ab %3 in Schritten von %4; geben Sie das Array als Bereich an (--array=1-N) oder nehmen Sie --shard K/N</translation>
    </message>
    <message>
        <source>--shard takes K/N with K from 1 to N (1/4 ... 4/4), or auto</source>
        <translation>--shard nimmt K/N mit K von 1 bis N (1/4 ... 4/4) oder auto</translation>
    </message>
</context>
<context>
    <name>kestrovid-cli help</name>
    <message>
        <source>Usage: kestrovid-cli [options] PATH...</source>
        <translation>Aufruf: kestrovid-cli [Optionen] PFAD...</translation>
    </message>
    <message>
        <source>Converts video files with FFmpeg. Each PATH is a file, or a folder whose files are all added in name order.</source>
        <translation>Wandelt Videodateien mit FFmpeg um. Jeder PFAD ist eine Datei oder ein Ordner, dessen Dateien alle nach Namen geordnet hinzugefügt werden.</translation>
    </message>
    <message>
        <source>folders: the files of their sub-folders too (hidden ones skipped)</source>
        <translation>Ordner: auch die Dateien ihrer Unterordner (versteckte ausgenommen)</translation>
    </message>
    <message>
        <source>Format (default: the format saved by the Kestrovid window, or its first-start choice):</source>
        <translation>Format (Vorgabe: das vom Kestrovid-Fenster gespeicherte Format oder seine Wahl beim ersten Start):</translation>
    </message>
    <message>
        <source>preset category, as the window lists it</source>
        <translation>Kategorie der Voreinstellung, wie das Fenster sie aufführt</translation>
    </message>
    <message>
        <source>preset label within the category</source>
        <translation>Name der Voreinstellung in der Kategorie</translation>
    </message>
    <message>
        <source>preset extension within the label</source>
        <translation>Dateiendung der Voreinstellung unter dem Namen</translation>
    </message>
    <message>
        <source>custom format; the options below imply it</source>
        <translation>eigenes Format; die folgenden Optionen setzen es voraus</translation>
    </message>
    <message>
        <source>WMV, ASF, AVI, MOV, FLV, MPG, MPEG, MP4, RM or yuv</source>
        <translation>WMV, ASF, AVI, MOV, FLV, MPG, MPEG, MP4, RM oder yuv</translation>
    </message>
    <message>
        <source>video codec: a description as listed, or a codec name</source>
        <translation>Video-Codec: eine Beschreibung wie aufgeführt oder ein Codec-Name</translation>
    </message>
    <message>
        <source>audio codec: a description as listed, or a codec name</source>
        <translation>Audio-Codec: eine Beschreibung wie aufgeführt oder ein Codec-Name</translation>
    </message>
    <message>
        <source>video bit rate (1 to 4 digits)</source>
        <translation>Video-Bitrate (1 bis 4 Ziffern)</translation>
    </message>
    <message>
        <source>audio bit rate (1 to 4 digits)</source>
        <translation>Audio-Bitrate (1 bis 4 Ziffern)</translation>
    </message>
    <message>
        <source>frame size: an entry as listed, its short form (vga, hd720), or input</source>
        <translation>Bildgröße: ein Eintrag wie aufgeführt, seine Kurzform (vga, hd720) oder input</translation>
    </message>
    <message>
        <source>4:3, 16:9, 1.3333, 1.7777 or input</source>
        <translation>4:3, 16:9, 1.3333, 1.7777 oder input</translation>
    </message>
    <message>
        <source>frame rate, e.g. 25 or 29.97</source>
        <translation>Bildrate, z. B. 25 oder 29.97</translation>
    </message>
    <message>
        <source>8, 11.025, 12, 16, 22.05, 24, 32, 44.1 or 48 (KHz)</source>
        <translation>8, 11.025, 12, 16, 22.05, 24, 32, 44.1 oder 48 (KHz)</translation>
    </message>
    <message>
        <source>audio channels, 1 to 9</source>
        <translation>Audiokanäle, 1 bis 9</translation>
    </message>
    <message>
        <source>Output (default: the folder saved by the window):</source>
        <translation>Ausgabe (Vorgabe: der vom Fenster gespeicherte Ordner):</translation>
    </message>
    <message>
        <source>write into DIR (created when missing)</source>
        <translation>in DIR schreiben (fehlt er, wird er angelegt)</translation>
    </message>
    <message>
        <source>write beside each source</source>
        <translation>neben jede Quelle schreiben</translation>
    </message>
    <message>
        <source>Existing files are never overwritten: a taken name gets _Converted, then _0, _1, ...</source>
        <translation>Vorhandene Dateien werden nie überschrieben: ein vergebener Name bekommt _Converted, dann _0, _1, ...</translation>
    </message>
    <message>
        <source>conversions at once, 1 to 8; auto: one per four cores to start, more while cores stay idle (never more than the cores) (default: the choice saved by the window, first auto)</source>
        <translation>gleichzeitige Umwandlungen, 1 bis 8; auto: zu Beginn eine je vier Kerne, mehr, solange Kerne ungenutzt bleiben (nie mehr als Kerne) (Vorgabe: die vom Fenster gespeicherte Wahl, zuerst auto)</translation>
    </message>
    <message>
        <source>a long file&apos;s video in segments encoded side by side, at most N of one file at once; auto decides from the cores and the encoder; off: one encoder per file (default: the window&apos;s saved choice)</source>
        <translation>das Video einer langen Datei in Segmenten, die nebeneinander kodiert werden, höchstens N einer Datei zugleich; auto entscheidet nach Kernen und Encoder; off: ein Encoder je Datei (Vorgabe: die gespeicherte Wahl des Fensters)</translation>
    </message>
    <message>
        <source>append each file&apos;s report line to FILE as soon as it ends (synced); a run with the same FILE skips the sources it says are Complete while their output exists, reporting them Skipped (done)</source>
        <translation>die Berichtszeile jeder Datei an FILE anhängen, sobald sie endet (auf die Platte geschrieben); ein Lauf mit derselben FILE überspringt die Quellen, die dort Complete heißen, solange ihre Ausgabe besteht, und meldet sie als Skipped (done)</translation>
    </message>
    <message>
        <source>run until stopped, converting each new file in DIR (with --recursive, its sub-folders too) once it has stopped growing, and print its report line when it ends; with --journal a file is never converted twice across restarts. The output folder, hidden files and the outputs written are never taken</source>
        <translation>laufen, bis es beendet wird, und jede neue Datei in DIR (mit --recursive auch in seinen Unterordnern) umwandeln, sobald sie nicht mehr wächst, und ihre Berichtszeile ausgeben, wenn sie endet; mit --journal wird eine Datei auch über Neustarts hinweg nie zweimal umgewandelt. Der Ausgabeordner, versteckte Dateien und die geschriebenen Ausgaben werden nie genommen</translation>
    </message>
    <message>
        <source>add the files and print what a run would start from, without converting or creating anything: STATUS&lt;TAB&gt;SOURCE&lt;TAB&gt;OUTPUT&lt;TAB&gt;DURATION</source>
        <translation>die Dateien hinzufügen und ausgeben, womit ein Lauf beginnen würde, ohne etwas umzuwandeln oder anzulegen: STATUS&lt;TAB&gt;SOURCE&lt;TAB&gt;OUTPUT&lt;TAB&gt;DURATION</translation>
    </message>
    <message>
        <source>no progress and no summary on standard error; only the report lines (and messages) are printed</source>
        <translation>kein Fortschritt und keine Zusammenfassung auf der Standardfehlerausgabe; nur die Berichtszeilen (und Meldungen) werden ausgegeben</translation>
    </message>
    <message>
        <source>Many machines (kestrovid-cli on every node over a shared folder):</source>
        <translation>Viele Rechner (kestrovid-cli auf jedem Knoten über einen gemeinsamen Ordner):</translation>
    </message>
    <message>
        <source>convert only share K of N (1/3, 2/3, 3/3) of the files: each file&apos;s share follows from its path relative to the folder named (or its full path), the same on every node; auto: the share of the Slurm array task (--jobs auto then counts the task&apos;s CPUs)</source>
        <translation>nur den Teil K von N (1/3, 2/3, 3/3) der Dateien umwandeln: der Teil jeder Datei folgt aus ihrem Pfad relativ zum genannten Ordner (oder ihrem vollen Pfad), auf jedem Knoten derselbe; auto: der Teil der Slurm-Array-Aufgabe (--jobs auto zählt dann die CPUs der Aufgabe)</translation>
    </message>
    <message>
        <source>a journal folder (the name ends in /): append to DIR/shard-K-of-N.journal, list the share beside it, and skip what any journal in DIR says is Complete</source>
        <translation>ein Journal-Ordner (der Name endet auf /): an DIR/shard-K-of-N.journal anhängen, den Teil daneben auflisten und überspringen, was irgendein Journal in DIR Complete nennt</translation>
    </message>
    <message>
        <source>also the paths in FILE, one a line, escaped as in the report (whole report lines are read for their SOURCE); - reads standard input</source>
        <translation>auch die Pfade in FILE, einer je Zeile, maskiert wie im Bericht (ganze Berichtszeilen werden nach ihrer SOURCE gelesen); - liest die Standardeingabe</translation>
    </message>
    <message>
        <source>print the merged report of the journals in DIR in name order, and the summary on standard error; exit 0 only when every file is Complete</source>
        <translation>den zusammengeführten Bericht der Journale in DIR nach Namen geordnet ausgeben und die Zusammenfassung auf der Standardfehlerausgabe; Ende mit 0 nur, wenn jede Datei Complete ist</translation>
    </message>
    <message>
        <source>with --report: only the paths no shard has finished, one a line (for --from-list)</source>
        <translation>mit --report: nur die Pfade, die kein Teil fertig hat, einer je Zeile (für --from-list)</translation>
    </message>
    <message>
        <source>print category, label and extension of every preset</source>
        <translation>Kategorie, Name und Dateiendung jeder Voreinstellung ausgeben</translation>
    </message>
    <message>
        <source>print type, description and name of every codec</source>
        <translation>Art, Beschreibung und Namen jedes Codecs ausgeben</translation>
    </message>
    <message>
        <source>this text</source>
        <translation>dieser Text</translation>
    </message>
    <message>
        <source>the version</source>
        <translation>die Version</translation>
    </message>
    <message>
        <source>On a terminal one live line shows the files converting, their time left and speed, and the batch&apos;s position; otherwise a line when a file starts and at 25, 50, 75 and 100 %.</source>
        <translation>Im Terminal zeigt eine laufend erneuerte Zeile die Dateien in Umwandlung, ihre Restzeit und Geschwindigkeit und den Stand des Stapels; sonst eine Zeile, wenn eine Datei beginnt, und bei 25, 50, 75 und 100 %.</translation>
    </message>
    <message>
        <source>After a batch a summary on standard error: &quot;5 Complete, 1 Error, 1 Cancelled in 4:12&quot;.</source>
        <translation>Nach einem Stapel eine Zusammenfassung auf der Standardfehlerausgabe: „5 fertig, 1 Fehler, 1 abgebrochen in 4:12“.</translation>
    </message>
    <message>
        <source>At the end one line per file on standard output: STATUS&lt;TAB&gt;SOURCE&lt;TAB&gt;OUTPUT; a tab, newline, carriage return or backslash in a path is written \t, \n, \r, \\.</source>
        <translation>Am Ende eine Zeile je Datei auf der Standardausgabe: STATUS&lt;TAB&gt;SOURCE&lt;TAB&gt;OUTPUT; Tabulator, Zeilenumbruch, Wagenrücklauf oder Backslash in einem Pfad werden als \t, \n, \r, \\ geschrieben.</translation>
    </message>
    <message>
        <source>A file found in a folder that is not a video (not one the encoder can read, or of an excluded type such as .txt or .mp3) is reported Skipped and does not count against the exit status; a file named on the command line that is refused does. A file given twice (named twice, or named and inside a folder given) is converted once; the copy is reported Skipped, with the reason on standard error, and leaves the exit status alone.</source>
        <translation>Eine in einem Ordner gefundene Datei, die kein Video ist (keines, das der Encoder lesen kann, oder eines ausgeschlossenen Typs wie .txt oder .mp3), wird als Skipped gemeldet und zählt nicht gegen den Exit-Status; eine auf der Befehlszeile genannte Datei, die abgelehnt wird, schon. Eine doppelt angegebene Datei (zweimal genannt, oder genannt und in einem angegebenen Ordner) wird einmal umgewandelt; die Kopie wird als Skipped gemeldet, mit dem Grund auf der Standardfehlerausgabe, und lässt den Exit-Status unberührt.</translation>
    </message>
    <message>
        <source>Exit status: 0 when every file is Complete (Skipped ones aside, at least one), 1 otherwise, 2 for a usage error (or a journal that cannot be opened), 130 when interrupted (SIGINT, SIGTERM or SIGHUP).</source>
        <translation>Exit-Status: 0, wenn jede Datei Complete ist (Skipped ausgenommen, mindestens eine), sonst 1, 2 bei einem Aufruffehler (oder einem Journal, das sich nicht öffnen lässt), 130 bei Unterbrechung (SIGINT, SIGTERM oder SIGHUP).</translation>
    </message>
</context>
</TS>
