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
        <source>%1: %2, named by KESTROVID_FFMPEG (%3)</source>
        <translation>%1 : %2, indiqué par KESTROVID_FFMPEG (%3)</translation>
    </message>
    <message>
        <source>%1: %2 (%3)</source>
        <translation>%1 : %2 (%3)</translation>
    </message>
    <message>
        <source>The saved format choice %1 in %2 names nothing that can be chosen; it is not used.</source>
        <translation>Le choix de format enregistré %1 dans %2 ne désigne rien de sélectionnable ; il n'est pas utilisé.</translation>
    </message>
    <message>
        <source>the registry</source>
        <translation>le registre</translation>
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
</context>
</TS>
