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
    <name>frmMain</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Please Stop Conversion first.</source>
        <translation>Bitte halten Sie zuerst die Umwandlung an.</translation>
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
        <translation>Anhalten</translation>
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
</context>
</TS>
