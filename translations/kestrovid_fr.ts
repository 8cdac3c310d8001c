<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>FileDialogs</name>
    <message>
        <source>Common Video Files</source>
        <translation>Fichiers vidéo courants</translation>
    </message>
    <message>
        <source>MPEG Files(.mpg,*.mpeg,*.mp2,*.mp4,*.mpe,*.m4v)</source>
        <translation>Fichiers MPEG(.mpg,*.mpeg,*.mp2,*.mp4,*.mpe,*.m4v)</translation>
    </message>
    <message>
        <source>Windows Media Files(*.wmv,*.asf)</source>
        <translation>Fichiers Windows Media(*.wmv,*.asf)</translation>
    </message>
    <message>
        <source>AVI Files(*.avi)</source>
        <translation>Fichiers AVI(*.avi)</translation>
    </message>
    <message>
        <source>QuickTime Files-Ver2 or less(*.mov)</source>
        <translation>Fichiers QuickTime jusqu’à la version 2(*.mov)</translation>
    </message>
    <message>
        <source>All Files(*.*)</source>
        <translation>Tous les fichiers(*.*)</translation>
    </message>
    <message>
        <source>Select one or more video files</source>
        <translation>Choisir un ou plusieurs fichiers vidéo</translation>
    </message>
    <message>
        <source>Select folder to add</source>
        <translation>Choisir le dossier à ajouter</translation>
    </message>
</context>
<context>
    <name>FileListModel</name>
    <message>
        <source>File Path</source>
        <translation>Chemin du fichier</translation>
    </message>
    <message>
        <source>Conversion Status</source>
        <translation>Conversion</translation>
    </message>
    <message>
        <source>Time Length</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>Taille</translation>
    </message>
</context>
<context>
    <name>FormatPanel</name>
    <message>
        <source>Save &amp;&amp; Close</source>
        <translation>Enregistrer &amp;&amp; fermer</translation>
    </message>
    <message>
        <source>Save and Close (Esc)</source>
        <translation>Enregistrer et fermer (Échap)</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>Valeurs par défaut</translation>
    </message>
    <message>
        <source>Output Category:</source>
        <translation>Catégorie :</translation>
    </message>
    <message>
        <source>Output Video Codec:</source>
        <translation>Codec vidéo :</translation>
    </message>
    <message>
        <source>Output File Format (Container):</source>
        <translation>Format de fichier (conteneur) :</translation>
    </message>
    <message>
        <source>Output Format(Container):</source>
        <translation>Format (conteneur) :</translation>
    </message>
    <message>
        <source>Output Audio Options</source>
        <translation>Options audio</translation>
    </message>
    <message>
        <source>Output Audio Codec:</source>
        <translation>Codec audio :</translation>
    </message>
    <message>
        <source>Sampling Rate:</source>
        <translation>Échantillonnage :</translation>
    </message>
    <message>
        <source>Bitrate:</source>
        <translation>Débit :</translation>
    </message>
    <message>
        <source>Channels:</source>
        <translation>Canaux :</translation>
    </message>
    <message>
        <source>Output Video Options</source>
        <translation>Options vidéo</translation>
    </message>
    <message>
        <source>Video Size:</source>
        <translation>Taille d’image :</translation>
    </message>
    <message>
        <source>Aspect Ratio:</source>
        <translation>Proportions :</translation>
    </message>
    <message>
        <source>Frame rate:</source>
        <translation>Images/s :</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Préréglages</translation>
    </message>
    <message>
        <source>Custom (Advanced)</source>
        <translation>Personnalisé (avancé)</translation>
    </message>
</context>
<context>
    <name>FormatState</name>
    <message>
        <source>Category:</source>
        <translation>Catégorie : </translation>
    </message>
    <message>
        <source>, Codec:</source>
        <translation>, codec : </translation>
    </message>
    <message>
        <source>, Container:</source>
        <translation>, conteneur : </translation>
    </message>
    <message>
        <source>Container:</source>
        <translation>Conteneur : </translation>
    </message>
    <message>
        <source>, Video Codec:</source>
        <translation>, codec vidéo : </translation>
    </message>
    <message>
        <source>, Audio Codec:</source>
        <translation>, codec audio : </translation>
    </message>
    <message>
        <source>Channels Field in the custom Format can not be empty.</source>
        <translation>Le champ « Canaux » du format personnalisé ne peut pas être vide.</translation>
    </message>
    <message>
        <source>Frame Rate Field in the custom Format can not be empty.</source>
        <translation>Le champ « Images/s » du format personnalisé ne peut pas être vide.</translation>
    </message>
    <message>
        <source>Audio Bitrate Field in the custom Format can not be empty.</source>
        <translation>Le champ « Débit audio » du format personnalisé ne peut pas être vide.</translation>
    </message>
    <message>
        <source>Video Bitrate Field in the custom Format can not be empty.</source>
        <translation>Le champ « Débit vidéo » du format personnalisé ne peut pas être vide.</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Kestrovid Help</source>
        <translation>Aide de Kestrovid</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Close (Esc)</source>
        <translation>Fermer (Échap)</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Selected Folder is empty.</source>
        <translation>Le dossier choisi est vide.</translation>
    </message>
    <message>
        <source>The list is empty, Please add Video files from step 1</source>
        <translation>La liste est vide. Veuillez ajouter des fichiers vidéo à l’étape 1.</translation>
    </message>
    <message>
        <source>Output Folder is not exist and can not be created.</source>
        <translation>Le dossier de destination n’existe pas et ne peut pas être créé.</translation>
    </message>
    <message>
        <source>Error converting file: </source>
        <translation>Erreur lors de la conversion du fichier : </translation>
    </message>
    <message>
        <source>Command Line is empty</source>
        <translation>La ligne de commande est vide</translation>
    </message>
    <message>
        <source>File or command not found</source>
        <translation>Fichier ou commande introuvable</translation>
    </message>
    <message>
        <source>An error occured while Adding File<byte value="xd"/></source>
        <translation>Une erreur s’est produite lors de l’ajout du fichier<byte value="xd"/></translation>
    </message>
    <message>
        <source>Some files are not supported or already exist and will not be added</source>
        <translation>Certains fichiers ne sont pas pris en charge ou figurent déjà dans la liste ; ils ne seront pas ajoutés</translation>
    </message>
    <message>
        <source>Error Occured while Loading Presets.<byte value="xd"/>
</source>
        <translation>Une erreur s’est produite lors du chargement des préréglages.<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Error Occured while Loading Codecs.<byte value="xd"/>
</source>
        <translation>Une erreur s’est produite lors du chargement des codecs.<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Error occured while getting paramters<byte value="xd"/>
</source>
        <translation>Une erreur s’est produite lors de la préparation des paramètres<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>No program was found to play the file<byte value="xd"/>
%1</source>
        <translation>Aucun programme n’a été trouvé pour lire le fichier<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>No output file was given.</source>
        <translation>Aucun fichier de sortie n’a été indiqué.</translation>
    </message>
    <message>
        <source>Cannot write into the folder %1: %2</source>
        <translation>Impossible d’écrire dans le dossier %1 : %2</translation>
    </message>
    <message>
        <source>The converted file could not be saved as %1: %2</source>
        <translation>Le fichier converti n’a pas pu être enregistré sous %1 : %2</translation>
    </message>
    <message>
        <source>already in the list</source>
        <translation>déjà dans la liste</translation>
    </message>
    <message>
        <source>not a video the encoder can read</source>
        <translation>pas une vidéo que l’encodeur sait lire</translation>
    </message>
    <message>
        <source>no file type</source>
        <translation>aucun type de fichier</translation>
    </message>
    <message>
        <source>excluded type .</source>
        <translation>type exclu .</translation>
    </message>
    <message>
        <source>The probe helper %1 could not start; the files are measured without it.</source>
        <translation>Le programme d’analyse %1 n’a pas pu démarrer ; les fichiers sont analysés sans lui.</translation>
    </message>
    <message>
        <source>The encoder %1 was ended by signal %2 (%3).</source>
        <translation>L’encodeur %1 a été arrêté par le signal %2 (%3).</translation>
    </message>
    <message>
        <source>no picture or sound a decoder can read</source>
        <translation>aucune image ni aucun son lisible par un décodeur</translation>
    </message>
    <message>
        <source>%1: %2, named by KESTROVID_FFMPEG (%3)</source>
        <translation>%1 : %2, indiqué par KESTROVID_FFMPEG (%3)</translation>
    </message>
    <message>
        <source>%1: %2 (%3)</source>
        <translation>%1 : %2 (%3)</translation>
    </message>
    <message>
        <source>The saved format choice %1 in %2 names nothing that can be chosen; it is not used.</source>
        <translation>Le choix de format enregistré %1 dans %2 ne désigne rien de sélectionnable ; il n&apos;est pas utilisé.</translation>
    </message>
    <message>
        <source>the registry</source>
        <translation>le registre</translation>
    </message>
    <message>
        <source>Cannot read the folder %1: %2</source>
        <translation>Impossible de lire le dossier %1 : %2</translation>
    </message>
    <message>
        <source>larger than %1 bytes</source>
        <translation>plus de %1 octets</translation>
    </message>
    <message>
        <source>not a text file</source>
        <translation>pas un fichier texte</translation>
    </message>
    <message>
        <source>not a settings file</source>
        <translation>pas un fichier de réglages</translation>
    </message>
    <message>
        <source>every backup name is taken</source>
        <translation>tous les noms de sauvegarde sont pris</translation>
    </message>
    <message>
        <source>Your choices cannot be saved: %1</source>
        <translation>Vos choix ne peuvent pas être enregistrés : %1</translation>
    </message>
    <message>
        <source>The settings file %1 could not be read (%2). It was kept as %3, and the first-start choices are used.</source>
        <translation>Le fichier de réglages %1 n&apos;a pas pu être lu (%2). Il est conservé sous %3, et les choix du premier démarrage sont utilisés.</translation>
    </message>
    <message>
        <source>The settings file %1 could not be read (%2), nor be moved aside (%3); the first-start choices are used.</source>
        <translation>Le fichier de réglages %1 n&apos;a pas pu être lu (%2) ni mis de côté (%3) ; les choix du premier démarrage sont utilisés.</translation>
    </message>
    <message>
        <source>The file is no longer there.</source>
        <translation>Le fichier n’est plus là.</translation>
    </message>
    <message>
        <source>The format&apos;s options cannot be used: %1 (the choice is kept in %2)</source>
        <translation>Les options du format sont inutilisables : %1 (le choix est gardé dans %2)</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>accès refusé</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>fichier introuvable</translation>
    </message>
    <message>
        <source>is a named pipe</source>
        <translation>est un tube nommé</translation>
    </message>
    <message>
        <source>is a device</source>
        <translation>est un périphérique</translation>
    </message>
    <message>
        <source>is a folder</source>
        <translation>est un dossier</translation>
    </message>
    <message>
        <source>is a socket</source>
        <translation>est un socket</translation>
    </message>
    <message>
        <source>is not a plain file</source>
        <translation>n’est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>%1: leads out of the folder</source>
        <translation>%1 : mène hors du dossier</translation>
    </message>
    <message>
        <source>%1: leads out of the folder, to %2</source>
        <translation>%1 : mène hors du dossier, vers %2</translation>
    </message>
    <message>
        <source>Line %1 should hold a field but has no &quot;&gt;&quot; after its &quot;&lt;&quot;: %2</source>
        <translation>La ligne %1 devrait contenir un champ, mais n’a pas de « &gt; » après son « &lt; » : %2</translation>
    </message>
    <message>
        <source>Line %1 has no closing tag &lt;/%2&gt;: %3</source>
        <translation>La ligne %1 n’a pas de balise fermante &lt;/%2&gt; : %3</translation>
    </message>
    <message>
        <source>The file has more than %1 lines.</source>
        <translation>Le fichier a plus de %1 lignes.</translation>
    </message>
    <message>
        <source>The record that starts on line %1 is cut off by the end of the file.</source>
        <translation>L’entrée qui commence à la ligne %1 est coupée par la fin du fichier.</translation>
    </message>
    <message>
        <source>File not found: </source>
        <translation>Fichier introuvable : </translation>
    </message>
    <message>
        <source>The file %1 cannot be opened: %2</source>
        <translation>Impossible d’ouvrir le fichier %1 : %2</translation>
    </message>
    <message>
        <source>The file %1 cannot be read: %2</source>
        <translation>Impossible de lire le fichier %1 : %2</translation>
    </message>
    <message>
        <source>Input past end of file: %1 is empty.</source>
        <translation>Lecture au-delà de la fin du fichier : %1 est vide.</translation>
    </message>
    <message>
        <source>The catalog holds no video codec.</source>
        <translation>Le catalogue ne contient aucun codec vidéo.</translation>
    </message>
    <message>
        <source>The catalog holds no audio codec.</source>
        <translation>Le catalogue ne contient aucun codec audio.</translation>
    </message>
    <message>
        <source>The settings file %1 could not be read (%2); the first-start choices are used.</source>
        <translation>Le fichier de réglages %1 n&apos;a pas pu être lu (%2) ; les choix du premier démarrage sont utilisés.</translation>
    </message>
    <message>
        <source>Saved as %1: Windows does not allow the name %2</source>
        <translation>Enregistré sous %1 : Windows n’autorise pas le nom %2</translation>
    </message>
</context>
<context>
    <name>Progress</name>
    <message>
        <source> - %1 left</source>
        <translation> - reste %1</translation>
    </message>
    <message>
        <source>Elapsed %1</source>
        <translation>Écoulé : %1</translation>
    </message>
    <message>
        <source>Speed: %1, elapsed %2</source>
        <translation>Vitesse : %1, écoulé : %2</translation>
    </message>
    <message>
        <source>almost done</source>
        <translation>presque terminé</translation>
    </message>
    <message>
        <source>about %1 s left</source>
        <translation>environ %1 s restantes</translation>
    </message>
    <message>
        <source>about %1 min left</source>
        <translation>environ %1 min restantes</translation>
    </message>
    <message>
        <source>about %1 h left</source>
        <translation>environ %1 h restantes</translation>
    </message>
    <message>
        <source>about %1 h %2 min left</source>
        <translation>environ %1 h %2 min restantes</translation>
    </message>
    <message>
        <source>Converting %1 of %2</source>
        <translation>Conversion %1 sur %2</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <extracomment>The batch&apos;s counts, then how long it took: &quot;5 converted, 1 failed in 4:12&quot;.</extracomment>
        <translation>%1 en %2</translation>
    </message>
    <message>
        <source>%1 converted</source>
        <translation>%1 converti(s)</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 en échec</translation>
    </message>
    <message>
        <source>%1 cancelled</source>
        <translation>%1 annulé(s)</translation>
    </message>
    <message>
        <source>%1 Complete</source>
        <translation>%1 terminé(s)</translation>
    </message>
    <message>
        <source>%1 Error</source>
        <translation>%1 en erreur</translation>
    </message>
    <message>
        <source>%1 Cancelled</source>
        <translation>%1 annulé(s)</translation>
    </message>
    <message>
        <source>Adding files… %1 of %2</source>
        <translation>Ajout des fichiers… %1 sur %2</translation>
    </message>
    <message>
        <source>Paused - </source>
        <translation>En pause - </translation>
    </message>
    <message>
        <source>Paused %1 of %2</source>
        <translation>En pause à %1 sur %2</translation>
    </message>
</context>
<context>
    <name>Segments</name>
    <message>
        <source>One process: %1</source>
        <translation>Un seul processus : %1</translation>
    </message>
    <message>
        <source>segments are off</source>
        <translation>les segments sont désactivés</translation>
    </message>
    <message>
        <source>the source is too short</source>
        <translation>la source est trop courte</translation>
    </message>
    <message>
        <source>%1 segments, %2 at once</source>
        <translation>%1 segments, %2 à la fois</translation>
    </message>
    <message>
        <source>, %1 kept from before</source>
        <translation>, %1 conservés d&apos;avant</translation>
    </message>
    <message>
        <source>one encoder uses the cores well</source>
        <translation>un seul encodeur utilise bien les cœurs</translation>
    </message>
    <message>
        <source>the output&apos;s container is not known</source>
        <translation>le conteneur de la sortie est inconnu</translation>
    </message>
    <message>
        <source>the source has too few key frames</source>
        <translation>la source a trop peu d&apos;images clés</translation>
    </message>
    <message>
        <source>another conversion of this file is running</source>
        <translation>une autre conversion de ce fichier est en cours</translation>
    </message>
    <message>
        <source>the work folder cannot be written</source>
        <translation>impossible d&apos;écrire dans le dossier de travail</translation>
    </message>
    <message>
        <source>a segment&apos;s pictures did not match the source (%1 of %2)</source>
        <translation>les images d&apos;un segment ne correspondaient pas à la source (%1 sur %2)</translation>
    </message>
    <message>
        <source>The piece %1 could not be saved: %2</source>
        <translation>Le morceau %1 n&apos;a pas pu être enregistré : %2</translation>
    </message>
    <message>
        <source>The segment list could not be written in %1</source>
        <translation>La liste des segments n&apos;a pas pu être écrite dans %1</translation>
    </message>
    <message>
        <source>the output has no video</source>
        <translation>la sortie n&apos;a pas de vidéo</translation>
    </message>
    <message>
        <source>the preset encodes in two passes</source>
        <translation>le préréglage encode en deux passes</translation>
    </message>
    <message>
        <source>the preset sets the whole output (-target)</source>
        <translation>le préréglage fixe toute la sortie (-target)</translation>
    </message>
    <message>
        <source>the options choose their own tracks</source>
        <translation>les options choisissent leurs propres pistes</translation>
    </message>
    <message>
        <source>the options cut the output</source>
        <translation>les options coupent la sortie</translation>
    </message>
    <message>
        <source>the video filter &quot;%1&quot; may look across pictures</source>
        <translation>le filtre vidéo « %1 » peut agir sur plusieurs images</translation>
    </message>
    <message>
        <source>the frame rate changes</source>
        <translation>la fréquence d&apos;images change</translation>
    </message>
    <message>
        <source>the video is copied</source>
        <translation>la vidéo est copiée</translation>
    </message>
    <message>
        <source>the options name no video encoder</source>
        <translation>les options ne nomment aucun encodeur vidéo</translation>
    </message>
    <message>
        <source>the %1 encoder gains nothing from segments</source>
        <translation>l&apos;encodeur %1 ne gagne rien aux segments</translation>
    </message>
    <message>
        <source>its pictures could not be indexed (%1)</source>
        <translation>ses images n&apos;ont pas pu être indexées (%1)</translation>
    </message>
    <message>
        <source>the source cannot be seeked in</source>
        <translation>impossible de se déplacer dans la source</translation>
    </message>
    <message>
        <source>the source does not start with a key frame</source>
        <translation>la source ne commence pas par une image clé</translation>
    </message>
    <message>
        <source>the source&apos;s frame rate varies</source>
        <translation>la fréquence d&apos;images de la source varie</translation>
    </message>
</context>
<context>
    <name>Status</name>
    <message>
        <source>Waiting Conversion</source>
        <translation>En attente</translation>
    </message>
    <message>
        <source>Unkown Format</source>
        <translation>Format inconnu</translation>
    </message>
    <message>
        <source>Starting...</source>
        <translation>Démarrage...</translation>
    </message>
    <message>
        <source>Unknown format</source>
        <translation>Format inconnu</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>En pause</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Annulé</translation>
    </message>
    <message>
        <source>%1 Seconds Converted</source>
        <translation>%1 secondes converties</translation>
    </message>
</context>
<context>
    <name>TrackMap</name>
    <message>
        <source>video track %1 (%2)</source>
        <translation>piste vidéo %1 (%2)</translation>
    </message>
    <message>
        <source>audio track %1 (%2)</source>
        <translation>piste audio %1 (%2)</translation>
    </message>
    <message>
        <source>subtitle track %1 (%2)</source>
        <translation>piste de sous-titres %1 (%2)</translation>
    </message>
    <message>
        <source>Dropped: %1</source>
        <translation>Pistes omises : %1</translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Please Stop Conversion first.</source>
        <translation>Veuillez d’abord arrêter la conversion.</translation>
    </message>
    <message>
        <source>Output Video Formats</source>
        <translation>Formats de sortie</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Three easy steps to convert your video files.</source>
        <translation>Convertir vos vidéos en trois étapes simples.</translation>
    </message>
    <message>
        <source>Help (F1)</source>
        <translation>Aide (F1)</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Close (Ctrl+Q)</source>
        <translation>Fermer (Ctrl+Q)</translation>
    </message>
    <message>
        <source>  - Add Video Files/Folders</source>
        <translation>  - Ajouter des vidéos/dossiers</translation>
    </message>
    <message>
        <source>Add Video File...</source>
        <translation>Fichier vidéo...</translation>
    </message>
    <message>
        <source>Add Folder...</source>
        <translation>Dossier...</translation>
    </message>
    <message>
        <source>Add Video File... (Ctrl+O)</source>
        <translation>Ajouter un fichier vidéo... (Ctrl+O)</translation>
    </message>
    <message>
        <source>Add Folder... (Ctrl+Shift+O)</source>
        <translation>Ajouter un dossier... (Ctrl+Maj+O)</translation>
    </message>
    <message>
        <source>Include sub-folders</source>
        <translation>Sous-dossiers inclus</translation>
    </message>
    <message>
        <source>&quot;Add Folder...&quot; also adds the videos of every sub-folder</source>
        <translation>« Dossier... » ajoute aussi les vidéos de tous les sous-dossiers</translation>
    </message>
    <message>
        <source>For Quick Adding:You can drag and drop video files into the below list</source>
        <translation>Plus rapide : glissez-déposez les fichiers vidéo dans la liste</translation>
    </message>
    <message>
        <source>Open output folder</source>
        <translation>Ouvrir le dossier</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Select/Unselect All</source>
        <translation>Tout cocher</translation>
    </message>
    <message>
        <source>Remove Selected</source>
        <translation>Retirer cochés</translation>
    </message>
    <message>
        <source>Removes the ticked rows; Delete on the list removes the highlighted ones</source>
        <translation>Retire les lignes cochées ; Suppr dans la liste retire les lignes en surbrillance</translation>
    </message>
    <message>
        <source>Play Highlighted File</source>
        <translation>Lire la sélection</translation>
    </message>
    <message>
        <source>  - Select Output Folder and Format</source>
        <translation>  - Choisir le dossier et le format</translation>
    </message>
    <message>
        <source>Output Folder:</source>
        <translation>Destination :</translation>
    </message>
    <message>
        <source>Same folder as input file</source>
        <translation>Dossier du fichier source</translation>
    </message>
    <message>
        <source>Other folder</source>
        <translation>Autre dossier</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Parcourir...</translation>
    </message>
    <message>
        <source>Output Format:</source>
        <translation>Format :</translation>
    </message>
    <message>
        <source>Change...</source>
        <translation>Modifier...</translation>
    </message>
    <message>
        <source>- Click Convert to start conversion</source>
        <translation>- Lancer la conversion</translation>
    </message>
    <message>
        <source>Shutdown after conversion complete</source>
        <translation>Éteindre après la conversion</translation>
    </message>
    <message>
        <source>Conversions at once:</source>
        <translation>Simultanées :</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Kestrovid is an easy to use tool to convert your video files to various video formats.</source>
        <translation>Kestrovid est un outil simple pour convertir vos fichiers vidéo dans de nombreux formats.</translation>
    </message>
    <message>
        <source>Home page: </source>
        <translation>Site web : </translation>
    </message>
    <message>
        <source>Read the </source>
        <translation>Voir aussi : </translation>
    </message>
    <message>
        <source>Kestrovid is using </source>
        <translation>Kestrovid utilise </translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Close (Esc)</source>
        <translation>Fermer (Échap)</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Convert All</source>
        <translation>Tout convertir</translation>
    </message>
    <message>
        <source>Convert Selected</source>
        <translation>Convertir cochés</translation>
    </message>
    <message>
        <source>No output format is chosen, Please choose an output format in step 2</source>
        <translation>Aucun format de sortie n’est choisi. Veuillez en choisir un à l’étape 2.</translation>
    </message>
    <message>
        <source>Select folder to add</source>
        <translation>Choisir le dossier à ajouter</translation>
    </message>
    <message>
        <source>%1% - Kestrovid</source>
        <translation>%1 % - Kestrovid</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reprendre</translation>
    </message>
    <message>
        <source>Stop this file</source>
        <translation>Arrêter ce fichier</translation>
    </message>
    <message>
        <source>Pause all</source>
        <translation>Tout mettre en pause</translation>
    </message>
    <message>
        <source>Pause or resume</source>
        <translation>Pause ou reprise</translation>
    </message>
    <message>
        <source>Resume all</source>
        <translation>Tout reprendre</translation>
    </message>
    <message>
        <source>The list of the last session could not be read. It was moved to %1.</source>
        <translation>La liste de la dernière session n’a pas pu être lue. Elle a été déplacée vers %1.</translation>
    </message>
    <message>
        <source>%1 files from the last session, %2 converted, %3 interrupted</source>
        <translation>%1 fichiers de la dernière session, %2 convertis, %3 interrompus</translation>
    </message>
    <message>
        <source>, %1 no longer there</source>
        <translation>, %1 introuvables</translation>
    </message>
    <message>
        <source>.
Restore them?</source>
        <translation>.
Les rétablir ?</translation>
    </message>
    <message>
        <source>Watch folder...</source>
        <translation>Surveiller un dossier...</translation>
    </message>
    <message>
        <source>Stop watching</source>
        <translation>Arrêter la surveillance</translation>
    </message>
    <message>
        <source>Select folder to watch</source>
        <translation>Choisir le dossier à surveiller</translation>
    </message>
    <message>
        <source>The watched folder %1 is gone; waiting for it to come back</source>
        <translation>Le dossier surveillé %1 a disparu ; en attente de son retour</translation>
    </message>
    <message>
        <source>Watching %1 and its sub-folders for new videos</source>
        <translation>Surveillance de %1 et de ses sous-dossiers (nouvelles vidéos)</translation>
    </message>
    <message>
        <source>Watching %1 for new videos</source>
        <translation>Surveillance de %1 (nouvelles vidéos)</translation>
    </message>
    <message>
        <source>Paused - %1% - Kestrovid</source>
        <translation>En pause - %1 % - Kestrovid</translation>
    </message>
    <message>
        <source>Segments of a file:</source>
        <translation>Segments :</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivé</translation>
    </message>
</context>
<context>
    <name>kestrovid-cli</name>
    <message>
        <source>Shard %1 of %2 holds none of the %3 files.</source>
        <translation>La part %1 sur %2 ne contient aucun des %3 fichiers.</translation>
    </message>
    <message>
        <source>%1 is given more than once: the copy is Skipped</source>
        <translation>%1 est indiqué plusieurs fois : la copie est ignorée (Skipped)</translation>
    </message>
    <message>
        <source>cannot write the journal %1: %2</source>
        <translation>impossible d’écrire le journal %1 : %2</translation>
    </message>
    <message>
        <source>Try &apos;kestrovid-cli --help&apos;.</source>
        <translation>Voir &apos;kestrovid-cli --help&apos;.</translation>
    </message>
    <message>
        <source>no file or folder given</source>
        <translation>aucun fichier ni dossier indiqué</translation>
    </message>
    <message>
        <source>cannot open the journal %1: %2</source>
        <translation>impossible d’ouvrir le journal %1 : %2</translation>
    </message>
    <message>
        <source>no preset category &quot;%1&quot;; categories: %2</source>
        <translation>aucune catégorie de préréglages « %1 » ; catégories : %2</translation>
    </message>
    <message>
        <source>no preset &quot;%1&quot; in category &quot;%2&quot;; labels: %3</source>
        <translation>aucun préréglage « %1 » dans la catégorie « %2 » ; libellés : %3</translation>
    </message>
    <message>
        <source>no container &quot;%1&quot; for preset &quot;%2&quot;; containers: %3</source>
        <translation>aucun conteneur « %1 » pour le préréglage « %2 » ; conteneurs : %3</translation>
    </message>
    <message>
        <source>no output format chosen; choose an output format with --custom-container</source>
        <translation>aucun format de sortie choisi ; choisissez-en un avec --custom-container</translation>
    </message>
    <message>
        <source>no output format chosen; choose an output format with --category, --codec and --container (see --list-presets)</source>
        <translation>aucun format de sortie choisi ; choisissez-en un avec --category, --codec et --container (voir --list-presets)</translation>
    </message>
    <message>
        <source>not a plain file</source>
        <translation>pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>cannot create the folder %1</source>
        <translation>impossible de créer le dossier %1</translation>
    </message>
    <message>
        <source>not open</source>
        <translation>non ouvert</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>option inconnue %1</translation>
    </message>
    <message>
        <source>--%1 needs a value</source>
        <translation>--%1 demande une valeur</translation>
    </message>
    <message>
        <source>--%1 takes no value</source>
        <translation>--%1 ne prend pas de valeur</translation>
    </message>
    <message>
        <source>--out needs a folder</source>
        <translation>--out demande un dossier</translation>
    </message>
    <message>
        <source>--journal needs a file</source>
        <translation>--journal demande un fichier</translation>
    </message>
    <message>
        <source>--watch needs a folder</source>
        <translation>--watch demande un dossier</translation>
    </message>
    <message>
        <source>--jobs takes auto or a number from 1 to %1</source>
        <translation>--jobs prend auto ou un nombre de 1 à %1</translation>
    </message>
    <message>
        <source>--segments takes auto, off or a number from 2 to 64</source>
        <translation>--segments prend auto, off ou un nombre de 2 à 64</translation>
    </message>
    <message>
        <source>unknown option --%1</source>
        <translation>option inconnue --%1</translation>
    </message>
    <message>
        <source>--watch and --dry-run exclude each other</source>
        <translation>--watch et --dry-run s’excluent</translation>
    </message>
    <message>
        <source>--out and --same-folder exclude each other</source>
        <translation>--out et --same-folder s’excluent</translation>
    </message>
    <message>
        <source>--missing needs --report DIR</source>
        <translation>--missing demande --report DIR</translation>
    </message>
    <message>
        <source>--report reads a journal folder: it takes no files, --from-list or --shard</source>
        <translation>--report lit un dossier de journaux : il ne prend ni fichiers, ni --from-list, ni --shard</translation>
    </message>
    <message>
        <source>preset options (--category, --codec, --container) and custom options exclude each other</source>
        <translation>les options de préréglage (--category, --codec, --container) et celles du format personnalisé s’excluent</translation>
    </message>
    <message>
        <source>cannot read the list %1: %2</source>
        <translation>impossible de lire la liste %1 : %2</translation>
    </message>
    <message>
        <source>%1, line %2: not a path as a report writes it (a lone backslash, or an unknown escape)</source>
        <translation>%1, ligne %2 : pas un chemin tel qu’un rapport l’écrit (une barre oblique inverse seule, ou un échappement inconnu)</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>entrée standard</translation>
    </message>
    <message>
        <source>paused, %1</source>
        <translation>en pause, %1</translation>
    </message>
    <message>
        <source>paused</source>
        <translation>en pause</translation>
    </message>
    <message>
        <source>, paused</source>
        <translation>, en pause</translation>
    </message>
    <message>
        <source>resumed</source>
        <translation>reprise</translation>
    </message>
    <message>
        <source>--shard auto needs a Slurm array task (SLURM_ARRAY_TASK_ID and SLURM_ARRAY_TASK_COUNT are not set)</source>
        <translation>--shard auto demande une tâche de tableau Slurm (SLURM_ARRAY_TASK_ID et SLURM_ARRAY_TASK_COUNT ne sont pas définies)</translation>
    </message>
    <message>
        <source>--shard auto: array task %1 is not one of %2 tasks from %3 in steps of %4; give the array as a range (--array=1-N) or use --shard K/N</source>
        <translation>--shard auto : la tâche de tableau %1 n’est pas l’une des %2 tâches à partir de %3 par pas de %4 ; donnez le tableau comme plage (--array=1-N) ou utilisez --shard K/N</translation>
    </message>
    <message>
        <source>--shard takes K/N with K from 1 to N (1/4 ... 4/4), or auto</source>
        <translation>--shard prend K/N avec K de 1 à N (1/4 ... 4/4), ou auto</translation>
    </message>
</context>
<context>
    <name>kestrovid-cli help</name>
    <message>
        <source>Usage: kestrovid-cli [options] PATH...</source>
        <translation>Usage : kestrovid-cli [options] CHEMIN...</translation>
    </message>
    <message>
        <source>Converts video files with FFmpeg. Each PATH is a file, or a folder whose files are all added in name order.</source>
        <translation>Convertit des fichiers vidéo avec FFmpeg. Chaque CHEMIN est un fichier, ou un dossier dont tous les fichiers sont ajoutés par ordre de nom.</translation>
    </message>
    <message>
        <source>folders: the files of their sub-folders too (hidden ones skipped)</source>
        <translation>dossiers : aussi les fichiers de leurs sous-dossiers (sauf les cachés)</translation>
    </message>
    <message>
        <source>Format (default: the format saved by the Kestrovid window, or its first-start choice):</source>
        <translation>Format (par défaut : le format enregistré par la fenêtre de Kestrovid, ou son choix au premier démarrage) :</translation>
    </message>
    <message>
        <source>preset category, as the window lists it</source>
        <translation>catégorie de préréglage, telle que la fenêtre la liste</translation>
    </message>
    <message>
        <source>preset label within the category</source>
        <translation>libellé du préréglage dans la catégorie</translation>
    </message>
    <message>
        <source>preset extension within the label</source>
        <translation>extension du préréglage sous le libellé</translation>
    </message>
    <message>
        <source>custom format; the options below imply it</source>
        <translation>format personnalisé ; les options ci-dessous l’impliquent</translation>
    </message>
    <message>
        <source>WMV, ASF, AVI, MOV, FLV, MPG, MPEG, MP4, RM or yuv</source>
        <translation>WMV, ASF, AVI, MOV, FLV, MPG, MPEG, MP4, RM ou yuv</translation>
    </message>
    <message>
        <source>video codec: a description as listed, or a codec name</source>
        <translation>codec vidéo : une description telle que listée, ou un nom de codec</translation>
    </message>
    <message>
        <source>audio codec: a description as listed, or a codec name</source>
        <translation>codec audio : une description telle que listée, ou un nom de codec</translation>
    </message>
    <message>
        <source>video bit rate (1 to 4 digits)</source>
        <translation>débit vidéo (1 à 4 chiffres)</translation>
    </message>
    <message>
        <source>audio bit rate (1 to 4 digits)</source>
        <translation>débit audio (1 à 4 chiffres)</translation>
    </message>
    <message>
        <source>frame size: an entry as listed, its short form (vga, hd720), or input</source>
        <translation>taille d’image : une entrée telle que listée, sa forme courte (vga, hd720), ou input</translation>
    </message>
    <message>
        <source>4:3, 16:9, 1.3333, 1.7777 or input</source>
        <translation>4:3, 16:9, 1.3333, 1.7777 ou input</translation>
    </message>
    <message>
        <source>frame rate, e.g. 25 or 29.97</source>
        <translation>fréquence d’images, p. ex. 25 ou 29.97</translation>
    </message>
    <message>
        <source>8, 11.025, 12, 16, 22.05, 24, 32, 44.1 or 48 (KHz)</source>
        <translation>8, 11.025, 12, 16, 22.05, 24, 32, 44.1 ou 48 (KHz)</translation>
    </message>
    <message>
        <source>audio channels, 1 to 9</source>
        <translation>canaux audio, 1 à 9</translation>
    </message>
    <message>
        <source>Output (default: the folder saved by the window):</source>
        <translation>Sortie (par défaut : le dossier enregistré par la fenêtre) :</translation>
    </message>
    <message>
        <source>write into DIR (created when missing)</source>
        <translation>écrire dans DIR (créé s’il manque)</translation>
    </message>
    <message>
        <source>write beside each source</source>
        <translation>écrire à côté de chaque source</translation>
    </message>
    <message>
        <source>Existing files are never overwritten: a taken name gets _Converted, then _0, _1, ...</source>
        <translation>Les fichiers existants ne sont jamais écrasés : un nom déjà pris reçoit _Converted, puis _0, _1, ...</translation>
    </message>
    <message>
        <source>conversions at once, 1 to 8; auto: one per four cores to start, more while cores stay idle (never more than the cores) (default: the choice saved by the window, first auto)</source>
        <translation>conversions simultanées, 1 à 8 ; auto : une pour quatre cœurs au départ, davantage tant que des cœurs restent inoccupés (jamais plus que de cœurs) (par défaut : le choix enregistré par la fenêtre, d’abord auto)</translation>
    </message>
    <message>
        <source>a long file&apos;s video in segments encoded side by side, at most N of one file at once; auto decides from the cores and the encoder; off: one encoder per file (default: the window&apos;s saved choice)</source>
        <translation>la vidéo d’un long fichier en segments encodés côte à côte, au plus N d’un même fichier à la fois ; auto décide d’après les cœurs et l’encodeur ; off : un encodeur par fichier (par défaut : le choix enregistré par la fenêtre)</translation>
    </message>
    <message>
        <source>append each file&apos;s report line to FILE as soon as it ends (synced); a run with the same FILE skips the sources it says are Complete while their output exists, reporting them Skipped (done)</source>
        <translation>ajouter la ligne de rapport de chaque fichier à FILE dès qu’il se termine (synchronisé) ; une exécution avec le même FILE saute les sources qu’il dit Complete tant que leur sortie existe, et les signale Skipped (done)</translation>
    </message>
    <message>
        <source>run until stopped, converting each new file in DIR (with --recursive, its sub-folders too) once it has stopped growing, and print its report line when it ends; with --journal a file is never converted twice across restarts. The output folder, hidden files and the outputs written are never taken</source>
        <translation>tourner jusqu’à l’arrêt, en convertissant chaque nouveau fichier de DIR (avec --recursive, aussi de ses sous-dossiers) dès qu’il cesse de grossir, et afficher sa ligne de rapport quand il se termine ; avec --journal un fichier n’est jamais converti deux fois, même après un redémarrage. Le dossier de sortie, les fichiers cachés et les sorties écrites ne sont jamais pris</translation>
    </message>
    <message>
        <source>add the files and print what a run would start from, without converting or creating anything: STATUS&lt;TAB&gt;SOURCE&lt;TAB&gt;OUTPUT&lt;TAB&gt;DURATION</source>
        <translation>ajouter les fichiers et afficher ce dont partirait une exécution, sans rien convertir ni créer : STATUS&lt;TAB&gt;SOURCE&lt;TAB&gt;OUTPUT&lt;TAB&gt;DURATION</translation>
    </message>
    <message>
        <source>no progress and no summary on standard error; only the report lines (and messages) are printed</source>
        <translation>ni progression ni résumé sur la sortie d’erreur ; seules les lignes de rapport (et les messages) sont affichées</translation>
    </message>
    <message>
        <source>Many machines (kestrovid-cli on every node over a shared folder):</source>
        <translation>Plusieurs machines (kestrovid-cli sur chaque nœud, sur un dossier partagé) :</translation>
    </message>
    <message>
        <source>convert only share K of N (1/3, 2/3, 3/3) of the files: each file&apos;s share follows from its path relative to the folder named (or its full path), the same on every node; auto: the share of the Slurm array task (--jobs auto then counts the task&apos;s CPUs)</source>
        <translation>ne convertir que la part K sur N (1/3, 2/3, 3/3) des fichiers : la part de chaque fichier découle de son chemin relatif au dossier nommé (ou de son chemin complet), la même sur chaque nœud ; auto : la part de la tâche de tableau Slurm (--jobs auto compte alors les CPU de la tâche)</translation>
    </message>
    <message>
        <source>a journal folder (the name ends in /): append to DIR/shard-K-of-N.journal, list the share beside it, and skip what any journal in DIR says is Complete</source>
        <translation>un dossier de journaux (le nom finit par /) : ajouter à DIR/shard-K-of-N.journal, lister la part à côté, et sauter ce qu’un journal de DIR dit Complete</translation>
    </message>
    <message>
        <source>also the paths in FILE, one a line, escaped as in the report (whole report lines are read for their SOURCE); - reads standard input</source>
        <translation>aussi les chemins de FILE, un par ligne, échappés comme dans le rapport (des lignes de rapport entières sont lues pour leur SOURCE) ; - lit l’entrée standard</translation>
    </message>
    <message>
        <source>print the merged report of the journals in DIR in name order, and the summary on standard error; exit 0 only when every file is Complete</source>
        <translation>afficher le rapport fusionné des journaux de DIR par ordre de nom, et le résumé sur la sortie d’erreur ; code 0 seulement si chaque fichier est Complete</translation>
    </message>
    <message>
        <source>with --report: only the paths no shard has finished, one a line (for --from-list)</source>
        <translation>avec --report : seulement les chemins qu’aucune part n’a terminés, un par ligne (pour --from-list)</translation>
    </message>
    <message>
        <source>print category, label and extension of every preset</source>
        <translation>afficher catégorie, libellé et extension de chaque préréglage</translation>
    </message>
    <message>
        <source>print type, description and name of every codec</source>
        <translation>afficher type, description et nom de chaque codec</translation>
    </message>
    <message>
        <source>this text</source>
        <translation>ce texte</translation>
    </message>
    <message>
        <source>the version</source>
        <translation>la version</translation>
    </message>
    <message>
        <source>On a terminal one live line shows the files converting, their time left and speed, and the batch&apos;s position; otherwise a line when a file starts and at 25, 50, 75 and 100 %.</source>
        <translation>Dans un terminal, une ligne mise à jour montre les fichiers en conversion, leur temps restant et leur vitesse, et la position du lot ; sinon une ligne quand un fichier commence et à 25, 50, 75 et 100 %.</translation>
    </message>
    <message>
        <source>After a batch a summary on standard error: &quot;5 Complete, 1 Error, 1 Cancelled in 4:12&quot;.</source>
        <translation>Après un lot, un résumé sur la sortie d’erreur : « 5 terminé(s), 1 en erreur, 1 annulé(s) en 4:12 ».</translation>
    </message>
    <message>
        <source>At the end one line per file on standard output: STATUS&lt;TAB&gt;SOURCE&lt;TAB&gt;OUTPUT; a tab, newline, carriage return or backslash in a path is written \t, \n, \r, \\.</source>
        <translation>À la fin, une ligne par fichier sur la sortie standard : STATUS&lt;TAB&gt;SOURCE&lt;TAB&gt;OUTPUT ; une tabulation, un saut de ligne, un retour chariot ou une barre oblique inverse dans un chemin s’écrivent \t, \n, \r, \\.</translation>
    </message>
    <message>
        <source>A file found in a folder that is not a video (not one the encoder can read, or of an excluded type such as .txt or .mp3) is reported Skipped and does not count against the exit status; a file named on the command line that is refused does. A file given twice (named twice, or named and inside a folder given) is converted once; the copy is reported Skipped, with the reason on standard error, and leaves the exit status alone.</source>
        <translation>Un fichier trouvé dans un dossier qui n’est pas une vidéo (que l’encodeur ne sait pas lire, ou d’un type exclu comme .txt ou .mp3) est signalé Skipped et ne compte pas contre le code de sortie ; un fichier nommé sur la ligne de commande et refusé, si. Un fichier donné deux fois (nommé deux fois, ou nommé et dans un dossier donné) est converti une fois ; la copie est signalée Skipped, avec la raison sur la sortie d’erreur, et ne change pas le code de sortie.</translation>
    </message>
    <message>
        <source>Exit status: 0 when every file is Complete (Skipped ones aside, at least one), 1 otherwise, 2 for a usage error (or a journal that cannot be opened), 130 when interrupted (SIGINT, SIGTERM or SIGHUP).</source>
        <translation>Code de sortie : 0 si chaque fichier est Complete (les Skipped mis à part, au moins un), 1 sinon, 2 pour une erreur d’usage (ou un journal impossible à ouvrir), 130 en cas d’interruption (SIGINT, SIGTERM ou SIGHUP).</translation>
    </message>
</context>
</TS>
