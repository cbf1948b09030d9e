<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="it">
<context>
    <name>AddressChecks</name>
    <message>
        <source>l&apos;indirizzo %1 è già del dispositivo %2: ci sarebbero due dispositivi con lo stesso indirizzo</source>
        <translation>the address %1 already belongs to device %2: two devices would have the same address</translation>
    </message>
    <message>
        <source>%1 su %2</source>
        <translation>%1 on %2</translation>
    </message>
    <message>
        <source>l&apos;indirizzo %1 è fuori dalla rete della scheda %2 (%3): da questo computer il dispositivo non sarà più raggiungibile</source>
        <translation>the address %1 is outside the network of adapter %2 (%3): the device will no longer be reachable from this computer</translation>
    </message>
    <message>
        <source>l&apos;indirizzo %1 è della scheda di rete %2 di questo computer</source>
        <translation>the address %1 belongs to this computer&apos;s network adapter %2</translation>
    </message>
</context>
<context>
    <name>ApplyCommand</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>rifiutata</source>
        <translation>refused</translation>
    </message>
    <message>
        <source>invariata</source>
        <translation>unchanged</translation>
    </message>
    <message>
        <source>non inviata</source>
        <translation>not sent</translation>
    </message>
    <message>
        <source>nessuna risposta</source>
        <translation>no answer</translation>
    </message>
    <message>
        <source>impossibile leggere %1: %2</source>
        <translation>cannot read %1: %2</translation>
    </message>
    <message>
        <source>%1 è troppo grande per un piano</source>
        <translation>%1 is too large for a plan</translation>
    </message>
    <message>
        <source>avviso: riga %1, colonna ip: </source>
        <translation>warning: row %1, column ip: </translation>
    </message>
    <message numerus="yes">
        <source>il piano %1 non è valido (%n errori); nulla è stato inviato:</source>
        <translation>
            <numerusform>the plan %1 is not valid (%n error); nothing was sent:</numerusform>
            <numerusform>the plan %1 is not valid (%n errors); nothing was sent:</numerusform>
        </translation>
    </message>
    <message>
        <source>--report vuole il nome di un file</source>
        <translation>--report takes the name of a file</translation>
    </message>
    <message>
        <source>dispositivo non trovato dalla ricerca (attesa %1 s)</source>
        <translation>device not found by the search (wait %1 s)</translation>
    </message>
    <message>
        <source>il dispositivo ha risposto su questa scheda di rete quando già %1 dispositivi avevano risposto: non è stato elencato</source>
        <translation>the device answered on this network adapter when %1 devices had already answered: it was not listed</translation>
    </message>
    <message>
        <source>il dispositivo risponde su più schede di rete (%1): indicare quale nella colonna adapter</source>
        <translation>the device answers on more than one network adapter (%1): name which in the column adapter</translation>
    </message>
    <message>
        <source>il dispositivo non risponde su questa scheda di rete (risponde su %1)</source>
        <translation>the device does not answer on this network adapter (it answers on %1)</translation>
    </message>
    <message>
        <source>Riga</source>
        <translation>Row</translation>
    </message>
    <message>
        <source>MAC</source>
        <translation>MAC</translation>
    </message>
    <message>
        <source>Scheda di rete</source>
        <translation>Network adapter</translation>
    </message>
    <message>
        <source>Modifica</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Valore</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Richiesta</source>
        <translation>Request</translation>
    </message>
    <message>
        <source>(invariata: non sarà inviata)</source>
        <translation>(unchanged: will not be sent)</translation>
    </message>
    <message>
        <source>Inviate %1 di %2, concluse %3</source>
        <translation>Sent %1 of %2, finished %3</translation>
    </message>
    <message>
        <source>Esito</source>
        <translation>Result</translation>
    </message>
    <message numerus="yes">
        <source>%n variazioni</source>
        <translation>
            <numerusform>%n change</numerusform>
            <numerusform>%n changes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n eseguite</source>
        <translation>
            <numerusform>%n done</numerusform>
            <numerusform>%n done</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n invariate</source>
        <translation>
            <numerusform>%n unchanged</numerusform>
            <numerusform>%n unchanged</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n rifiutate</source>
        <translation>
            <numerusform>%n refused</numerusform>
            <numerusform>%n refused</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n senza risposta</source>
        <translation>
            <numerusform>%n no answer</numerusform>
            <numerusform>%n no answer</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n non inviate</source>
        <translation>
            <numerusform>%n not sent</numerusform>
            <numerusform>%n not sent</numerusform>
        </translation>
    </message>
    <message>
        <source>impossibile scrivere il rapporto in %1: %2</source>
        <translation>cannot write the report to %1: %2</translation>
    </message>
    <message>
        <source>PIANO.csv</source>
        <translation>PLAN.csv</translation>
    </message>
    <message>
        <source>applica un piano di messa in servizio a molti dispositivi</source>
        <translation>applies a commissioning plan to many devices</translation>
    </message>
    <message>
        <source>Il piano è un file CSV (UTF-8, UTF-16 con BOM o Windows-1252; virgolette come in RFC 4180;
&quot;;&quot; come separatore se l&apos;intestazione usa &quot;;&quot;; &quot;-&quot; legge standard input) con una riga di
intestazione e una riga per dispositivo. Colonne: mac (obbligatoria) e una o più fra name, ip,
alarm_name (solo famiglia 2), in qualsiasi ordine. Una cella vuota lascia l&apos;impostazione com&apos;è.
La colonna facoltativa adapter indica la scheda di rete su cui il dispositivo deve rispondere: serve
quando lo stesso MAC risponde su più schede di rete, e senza di essa un tale MAC è un errore.
Un elenco scritto da discover --format csv o da &quot;Esporta elenco…&quot; della finestra è un piano
da cui partire: le sue colonne firmware, software e note non sono lette.

Prima di inviare qualsiasi cosa si legge e si controlla tutto il piano: colonne sconosciute, MAC ripetuti,
indirizzi IP ripetuti, ogni valore che la finestra rifiuterebbe, ogni MAC che la ricerca non trova o che
risponde su più schede di rete senza che la colonna adapter dica quale sono elencati insieme, riga
per riga, e non si invia nulla (stato 2). Con --dry-run ci si ferma qui e si scrive ciò che verrebbe
inviato. Altrimenti le variazioni partono senza attendere ognuna la sua risposta (in ogni riga nome e
nome allarme prima dell&apos;indirizzo IP), quelle senza risposta si inviano di nuovo (--retries) dopo una
nuova ricerca, e si scrive la tabella dei risultati: riga, MAC, scheda di rete, modifica, valore, esito
(OK, rifiutata, nessuna risposta, invariata, non inviata; in csv e json: ok, refused, no_answer,
unchanged, not_sent). Una variazione il cui valore il dispositivo ha già non viene
inviata (invariata): si può applicare di nuovo lo stesso piano dopo un errore. Un dispositivo la
cui scheda di rete non c&apos;è più non riceve nulla (non inviata), gli altri sì.
Su un terminale, standard error mostra l&apos;avanzamento.

Con --report FILE si scrive anche il rapporto: data e ora, computer, famiglia e per ogni variazione
riga, MAC, scheda di rete, modifica, valore prima e dopo, esito e tentativi (mai una password);
scritto per intero o per nulla (stato 4 se non si può scrivere).</source>
        <translation>The plan is a CSV file (UTF-8, UTF-16 with BOM or Windows-1252; quotes as in RFC 4180;
&quot;;&quot; as the separator if the header uses &quot;;&quot;; &quot;-&quot; reads standard input) with a header row and
one row per device. Columns: mac (required) and one or more of name, ip, alarm_name
(family 2 only), in any order. An empty cell leaves the setting as it is.
The optional column adapter names the network adapter the device must answer on: it is needed
when the same MAC answers on more than one network adapter, and without it such a MAC is an error.
A list written by discover --format csv or by the window&apos;s &quot;Export list…&quot; is a plan to
start from: its columns firmware, software and note are not read.

Before anything is sent, the whole plan is read and checked: unknown columns, repeated MACs,
repeated IP addresses, every value the window would refuse, every MAC the search does not find or
that answers on more than one network adapter without the column adapter saying which are listed
together, row by row, and nothing is sent (status 2). With --dry-run it stops here and writes what
would be sent. Otherwise the changes go out without each waiting for its answer (in each row name
and alarm name before the IP address), those without an answer are sent again (--retries) after a
new search, and the table of results is written: row, MAC, network adapter, change, value, result
(OK, refused, no answer, unchanged, not sent; in csv and json: ok, refused, no_answer,
unchanged, not_sent). A change whose value the device already has is not
sent (unchanged): the same plan can be applied again after a failure. A device whose
network adapter is gone receives nothing (not sent), the others do.
On a terminal, standard error shows the progress.

With --report FILE the report is written too: date and time, computer, family and for each change
row, MAC, network adapter, change, value before and after, result and attempts (never a password);
written whole or not at all (status 4 if it cannot be written).</translation>
    </message>
    <message>
        <source>controlla il piano e scrive cosa verrebbe inviato</source>
        <translation>checks the plan and writes what would be sent</translation>
    </message>
    <message>
        <source>scrive anche il rapporto della messa in servizio in FILE: JSON se finisce in .json, altrimenti CSV (come &quot;Salva rapporto…&quot; della finestra)</source>
        <translation>also writes the report of the commissioning to FILE: JSON if it ends in .json, else CSV (as the window&apos;s &quot;Save report…&quot;)</translation>
    </message>
</context>
<context>
    <name>Ch2Frm</name>
    <message>
        <source>Modifica parametri di accesso</source>
        <translation>Change login credentials</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ChFrm</name>
    <message>
        <source>Annulla</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CliMain</name>
    <message>
        <source>--lang vuole it o en, non &quot;%1&quot;</source>
        <translation>--lang takes it or en, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Language di [application] in config.ini vuole it o en, non &quot;%1&quot;</source>
        <translation>Language of [application] in config.ini takes it or en, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>comando sconosciuto: %1</source>
        <translation>unknown command: %1</translation>
    </message>
    <message>
        <source>I comandi: lumiscan-cli help</source>
        <translation>The commands: lumiscan-cli help</translation>
    </message>
    <message>
        <source>opzione sconosciuta: %1</source>
        <translation>unknown option: %1</translation>
    </message>
    <message>
        <source>manca il valore dell&apos;opzione %1</source>
        <translation>the option %1 lacks its value</translation>
    </message>
    <message>
        <source>l&apos;opzione %1 non vuole un valore</source>
        <translation>the option %1 takes no value</translation>
    </message>
    <message>
        <source>Aiuto: lumiscan-cli help %1</source>
        <translation>Help: lumiscan-cli help %1</translation>
    </message>
    <message>
        <source>mancano argomenti: %1</source>
        <translation>arguments missing: %1</translation>
    </message>
    <message>
        <source>troppi argomenti: %1</source>
        <translation>too many arguments: %1</translation>
    </message>
    <message>
        <source>impossibile scrivere su standard output: %1</source>
        <translation>cannot write to standard output: %1</translation>
    </message>
</context>
<context>
    <name>Command</name>
    <message>
        <source>lingua dei messaggi, con ogni comando (predefinita: Language di [application] in config.ini, altrimenti la lingua del sistema)</source>
        <translation>language of the messages, with any command (default: Language of [application] in config.ini, else the system&apos;s language)</translation>
    </message>
    <message>
        <source>mostra questo aiuto</source>
        <translation>shows this help</translation>
    </message>
    <message>
        <source>famiglia dei dispositivi, 1 o 2 (predefinita: Type di [application] in config.ini)</source>
        <translation>family of the devices, 1 or 2 (default: Type of [application] in config.ini)</translation>
    </message>
    <message>
        <source>attesa delle risposte alla ricerca, in secondi (predefinita: 2)</source>
        <translation>wait for the answers to the search, in seconds (default: 2)</translation>
    </message>
    <message>
        <source>attesa massima della ricerca dei dispositivi, in secondi (predefinita: 2)</source>
        <translation>longest wait of the search for the devices, in seconds (default: 2)</translation>
    </message>
    <message>
        <source>SECONDI</source>
        <translation>SECONDS</translation>
    </message>
    <message>
        <source>attesa della risposta a ogni invio, in secondi (predefinita: 2)</source>
        <translation>wait for the answer to each sending, in seconds (default: 2)</translation>
    </message>
    <message>
        <source>nuovi invii di una variazione rimasta senza risposta, da 0 a 10 (predefiniti: 2)</source>
        <translation>new sendings of a change left without an answer, from 0 to 10 (default: 2)</translation>
    </message>
    <message>
        <source>formato dell&apos;uscita: %1 (predefinito: table)</source>
        <translation>output format: %1 (default: table)</translation>
    </message>
    <message>
        <source>FORMATO</source>
        <translation>FORMAT</translation>
    </message>
    <message>
        <source>ascolto dopo che i dispositivi cercati hanno risposto, per sentire lo stesso MAC su un&apos;altra scheda di rete, in secondi (predefinito: 0,3)</source>
        <translation>listening after the devices looked for have answered, to hear the same MAC on another network adapter, in seconds (default: 0.3)</translation>
    </message>
    <message>
        <source>la scheda di rete su cui il dispositivo deve rispondere (nome esatto, es. eth0): serve quando lo stesso MAC risponde su più schede</source>
        <translation>the network adapter the device must answer on (exact name, e.g. eth0): needed when the same MAC answers on more than one adapter</translation>
    </message>
    <message>
        <source>NOME</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>Stato di uscita:
  0  tutto eseguito
  1  qualche variazione rifiutata o senza risposta, o un dispositivo non trovato
  2  uso errato, piano non valido o configurazione non valida: nulla è stato inviato
  3  la porta UDP 65530 o la rete non sono utilizzabili (per esempio la porta è occupata da Lumiscan o da un altro lumiscan-cli)
  4  standard output o il rapporto non scritti per intero (per esempio disco pieno): quanto richiesto può essere stato eseguito comunque
</source>
        <translation>Exit status:
  0  everything done
  1  some change refused or without an answer, or a device not found
  2  wrong usage, invalid plan or invalid configuration: nothing was sent
  3  UDP port 65530 or the network cannot be used (for example the port is taken by Lumiscan or by another lumiscan-cli)
  4  standard output or the report not written whole (for example a full disk): what was asked may have been done all the same
</translation>
    </message>
    <message>
        <source>Uso: lumiscan-cli COMANDO [OPZIONI] [ARGOMENTI]

Trova e configura i dispositivi in rete con lo stesso protocollo e le stesse regole di Lumiscan.
La famiglia dei dispositivi viene da config.ini nella cartella corrente, come per Lumiscan, o da --family.

Comandi:
</source>
        <translation>Usage: lumiscan-cli COMMAND [OPTIONS] [ARGUMENTS]

Finds and configures the devices on the network with the same protocol and the same rules as Lumiscan.
The family of the devices comes from config.ini in the current folder, as for Lumiscan, or from --family.

Commands:
</translation>
    </message>
    <message>
        <source>help [COMANDO]</source>
        <translation>help [COMMAND]</translation>
    </message>
    <message>
        <source>mostra questo aiuto o quello di un comando</source>
        <translation>shows this help or that of a command</translation>
    </message>
    <message>
        <source>Opzioni:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>mostra la versione</source>
        <translation>shows the version</translation>
    </message>
    <message>
        <source>L&apos;aiuto di ogni comando: lumiscan-cli help COMANDO, oppure lumiscan-cli COMANDO --help.</source>
        <translation>The help of each command: lumiscan-cli help COMMAND, or lumiscan-cli COMMAND --help.</translation>
    </message>
    <message>
        <source>Uso: lumiscan-cli %1 [OPZIONI]</source>
        <translation>Usage: lumiscan-cli %1 [OPTIONS]</translation>
    </message>
</context>
<context>
    <name>CommandContext</name>
    <message>
        <source>Aiuto: lumiscan-cli help %1</source>
        <translation>Help: lumiscan-cli help %1</translation>
    </message>
    <message>
        <source>--family vuole 1 o 2, non &quot;%1&quot;</source>
        <translation>--family takes 1 or 2, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>La famiglia dei dispositivi viene da config.ini nella cartella corrente; senza, indicarla con --family 1|2.</source>
        <translation>The family of the devices comes from config.ini in the current folder; without it, give it with --family 1|2.</translation>
    </message>
    <message>
        <source>--%1 vuole un numero di secondi da %2 a %3, non &quot;%4&quot;</source>
        <translation>--%1 takes a number of seconds from %2 to %3, not &quot;%4&quot;</translation>
    </message>
    <message>
        <source>--retries vuole un numero da 0 a %1, non &quot;%2&quot;</source>
        <translation>--retries takes a number from 0 to %1, not &quot;%2&quot;</translation>
    </message>
    <message>
        <source>--format vuole table, csv o json, non &quot;%1&quot;</source>
        <translation>--format takes table, csv or json, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>scheda di rete sconosciuta: &quot;%1&quot; (schede di rete di questo computer: %2)</source>
        <translation>unknown network adapter: &quot;%1&quot; (this computer&apos;s network adapters: %2)</translation>
    </message>
</context>
<context>
    <name>CommissioningFrm</name>
    <message>
        <source>Messa in servizio</source>
        <translation>Commissioning</translation>
    </message>
    <message>
        <source>Tutti i dispositivi</source>
        <translation>All devices</translation>
    </message>
    <message>
        <source>Dispositivi da mettere in servizio</source>
        <translation>Devices to commission</translation>
    </message>
    <message>
        <source>Assegna indirizzi</source>
        <translation>Assign addresses</translation>
    </message>
    <message>
        <source>Sensore {n}</source>
        <translation>Sensor {n}</translation>
    </message>
    <message>
        <source>{n} è il numero del dispositivo, {n:03} lo stesso con almeno tre cifre (001, 002 …); {{ e }} sono le parentesi stesse</source>
        <translation>{n} is the device&apos;s number, {n:03} the same with at least three digits (001, 002 …); {{ and }} are the braces themselves</translation>
    </message>
    <message>
        <source>Assegna nomi</source>
        <translation>Assign names</translation>
    </message>
    <message>
        <source>Alle righe spuntate</source>
        <translation>To the checked rows</translation>
    </message>
    <message>
        <source>Primo indirizzo IP</source>
        <translation>First IP address</translation>
    </message>
    <message>
        <source>Nomi, da uno schema</source>
        <translation>Names, from a pattern</translation>
    </message>
    <message>
        <source>dal numero</source>
        <translation>from number</translation>
    </message>
    <message>
        <source>Uguali per tutte le righe spuntate (facoltativi)</source>
        <translation>The same for every checked row (optional)</translation>
    </message>
    <message>
        <source>Invia anche le impostazioni e-mail predefinite (config.ini)</source>
        <translation>Send the default e-mail settings too (config.ini)</translation>
    </message>
    <message>
        <source>Avanzamento</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Importa piano…</source>
        <translation>Import plan…</translation>
    </message>
    <message>
        <source>Esporta piano…</source>
        <translation>Export plan…</translation>
    </message>
    <message>
        <source>Applica</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Interrompi</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Riprova</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>Salva rapporto…</source>
        <translation>Save report…</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Messa in servizio in corso: %1 variazioni concluse su %2.</source>
        <translation>Commissioning in progress: %1 of %2 changes finished.</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>Importa piano</source>
        <translation>Import plan</translation>
    </message>
    <message>
        <source>Tutti i file (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Esporta piano</source>
        <translation>Export plan</translation>
    </message>
    <message>
        <source>Salva rapporto</source>
        <translation>Save report</translation>
    </message>
    <message>
        <source>Dispositivi spuntati: %1 di %2. Errori: %3, avvisi: %4.</source>
        <translation>Devices checked: %1 of %2. Errors: %3, warnings: %4.</translation>
    </message>
    <message>
        <source>Credenziali: %1</source>
        <translation>Credentials: %1</translation>
    </message>
    <message>
        <source>Impostazioni e-mail di config.ini: %1</source>
        <translation>E-mail settings of config.ini: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; è troppo grande per un piano.</source>
        <translation>&quot;%1&quot; is too large for a plan.</translation>
    </message>
    <message>
        <source>Impossibile leggere &quot;%1&quot;: %2</source>
        <translation>Cannot read &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>… e altri %1</source>
        <translation>… and %1 more</translation>
    </message>
    <message>
        <source>Il piano &quot;%1&quot; non è valido (errori: %2); la tabella non è stata cambiata:</source>
        <translation>The plan &quot;%1&quot; is not valid (errors: %2); the table was not changed:</translation>
    </message>
    <message>
        <source>Impossibile salvare il piano in &quot;%1&quot;: %2</source>
        <translation>Cannot save the plan in &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Impossibile salvare il rapporto in &quot;%1&quot;: %2</source>
        <translation>Cannot save the report in &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>CommissioningModel</name>
    <message>
        <source>Nessun dispositivo scelto: spuntare le righe a cui dare un indirizzo.</source>
        <translation>No device chosen: check the rows to give an address to.</translation>
    </message>
    <message>
        <source>Primo indirizzo non valido: </source>
        <translation>Invalid first address: </translation>
    </message>
    <message>
        <source>Da %1 restano %2 indirizzi liberi%3, ma i dispositivi scelti sono %4: nessun indirizzo è stato assegnato.</source>
        <translation>From %1 on, %2 addresses are left free%3, but %4 devices are chosen: no address was assigned.</translation>
    </message>
    <message>
        <source> nella rete %1</source>
        <translation> in the network %1</translation>
    </message>
    <message>
        <source>Nessun dispositivo scelto: spuntare le righe a cui dare un nome.</source>
        <translation>No device chosen: check the rows to give a name to.</translation>
    </message>
    <message>
        <source>il dispositivo non è nell&apos;elenco: cercare i dispositivi, poi importare il piano</source>
        <translation>the device is not in the list: search for the devices, then import the plan</translation>
    </message>
    <message>
        <source>il dispositivo non è elencato su questa scheda di rete (lo è su %1)</source>
        <translation>the device is not listed on this network adapter (it is on %1)</translation>
    </message>
    <message>
        <source>il dispositivo risponde su più schede di rete (%1): indicare quale nella colonna adapter</source>
        <translation>the device answers on more than one network adapter (%1): name which in the column adapter</translation>
    </message>
    <message>
        <source>l&apos;indirizzo %1 è già il nuovo indirizzo della riga %2 (%3)</source>
        <translation>the address %1 is already the new address of row %2 (%3)</translation>
    </message>
    <message>
        <source>Variazioni: %1; eseguite: %2, invariate: %3, rifiutate: %4, senza risposta: %5</source>
        <translation>Changes: %1; done: %2, unchanged: %3, refused: %4, no answer: %5</translation>
    </message>
    <message>
        <source>, non inviate: %1</source>
        <translation>, not sent: %1</translation>
    </message>
    <message>
        <source>Invariato: il dispositivo ha già questo valore</source>
        <translation>Unchanged: the device already has this value</translation>
    </message>
    <message>
        <source>Nessuna risposta alla ricerca: nulla è stato inviato</source>
        <translation>No answer to the search: nothing was sent</translation>
    </message>
    <message>
        <source> (%1 tentativi)</source>
        <translation> (%1 attempts)</translation>
    </message>
    <message>
        <source>In attesa</source>
        <translation>Waiting</translation>
    </message>
    <message>
        <source>Inviato</source>
        <translation>Sent</translation>
    </message>
    <message>
        <source>Eseguito</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Rifiutato</source>
        <translation>Refused</translation>
    </message>
    <message>
        <source>Nessuna risposta</source>
        <translation>No answer</translation>
    </message>
    <message>
        <source>Non inviato</source>
        <translation>Not sent</translation>
    </message>
    <message>
        <source>Invariato</source>
        <translation>Unchanged</translation>
    </message>
    <message>
        <source>Le variazioni di questa riga vanno solo al dispositivo che risponde su %1.</source>
        <translation>The changes of this row go only to the device that answers on %1.</translation>
    </message>
    <message>
        <source>MAC</source>
        <translation>MAC</translation>
    </message>
    <message>
        <source>Scheda di rete</source>
        <translation>Network adapter</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Nuovo IP</source>
        <translation>New IP</translation>
    </message>
    <message>
        <source>Nuovo nome</source>
        <translation>New name</translation>
    </message>
    <message>
        <source>Nuovo nome allarme</source>
        <translation>New alarm name</translation>
    </message>
    <message>
        <source>Stato</source>
        <translation>State</translation>
    </message>
</context>
<context>
    <name>Config</name>
    <message>
        <source>Impossibile leggere il file </source>
        <translation>Cannot read the file </translation>
    </message>
    <message>
        <source>Errore nei parametri del file </source>
        <translation>Error in the parameters of the file </translation>
    </message>
</context>
<context>
    <name>Console</name>
    <message>
        <source>la code page di input della console</source>
        <translation>the console&apos;s input code page</translation>
    </message>
    <message>
        <source>la code page ANSI di Windows</source>
        <translation>Windows&apos; ANSI code page</translation>
    </message>
    <message>
        <source>la codifica della localizzazione, da LC_ALL, LC_CTYPE o LANG</source>
        <translation>the locale&apos;s encoding, from LC_ALL, LC_CTYPE or LANG</translation>
    </message>
    <message>
        <source>lettura di standard input non riuscita: %1</source>
        <translation>reading standard input failed: %1</translation>
    </message>
    <message>
        <source>riga più lunga di %1 byte</source>
        <translation>line longer than %1 bytes</translation>
    </message>
    <message>
        <source>la codifica %1 (%2) non è supportata: usare UTF-8 (per esempio LC_ALL=C.UTF-8)</source>
        <translation>the encoding %1 (%2) is not supported: use UTF-8 (for example LC_ALL=C.UTF-8)</translation>
    </message>
    <message>
        <source>carattere %1: il testo finisce a metà di un carattere UTF-8: forse è stato troncato; se è scritto in %2 (%3), aggiungere un a capo alla fine</source>
        <translation>character %1: the text ends in the middle of a UTF-8 character: it may have been cut off; if it is written in %2 (%3), add a line break at its end</translation>
    </message>
    <message>
        <source>carattere %1: byte che non formano un carattere %2 (%3)</source>
        <translation>character %1: bytes that form no %2 character (%3)</translation>
    </message>
</context>
<context>
    <name>CsvReader</name>
    <message>
        <source>virgolette aperte e mai chiuse</source>
        <translation>quotes opened and never closed</translation>
    </message>
    <message>
        <source>testo dopo le virgolette di chiusura di un campo</source>
        <translation>text after the closing quotes of a field</translation>
    </message>
</context>
<context>
    <name>DeviceList</name>
    <message>
        <source>MAC</source>
        <translation>MAC</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Software</source>
        <translation>Software</translation>
    </message>
    <message>
        <source>Scheda di rete</source>
        <translation>Network adapter</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>IP duplicato</source>
        <translation>duplicate IP</translation>
    </message>
    <message>
        <source>fuori rete</source>
        <translation>outside the network</translation>
    </message>
    <message>
        <source>più schede di rete</source>
        <translation>several network adapters</translation>
    </message>
</context>
<context>
    <name>DeviceMarks</name>
    <message>
        <source>Indirizzo IP duplicato: anche %1</source>
        <translation>Duplicate IP address: %1 too</translation>
    </message>
    <message>
        <source>Indirizzo fuori dalla rete della scheda %1 (%2): il dispositivo non è raggiungibile finché non cambia indirizzo</source>
        <translation>Address outside the network of adapter %1 (%2): the device cannot be reached until its address changes</translation>
    </message>
</context>
<context>
    <name>DeviceTable</name>
    <message>
        <source>Impossibile visualizzare più di 255 dispositivi: scollegarne qualcuno per vederne di nuovi</source>
        <translation>Cannot show more than 255 devices: disconnect some to see new ones</translation>
    </message>
    <message>
        <source>Lo stesso MAC risponde su più schede di rete: %1</source>
        <translation>The same MAC answers on more than one network adapter: %1</translation>
    </message>
    <message>
        <source>N.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>MAC Address</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP Address</translation>
    </message>
    <message>
        <source>NOME</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>FirmWare</source>
        <translation>FirmWare</translation>
    </message>
    <message>
        <source>SoftWare</source>
        <translation>SoftWare</translation>
    </message>
    <message>
        <source>Scheda di rete</source>
        <translation>Network adapter</translation>
    </message>
</context>
<context>
    <name>DiagnoseCommand</name>
    <message>
        <source>--format vuole text o json, non &quot;%1&quot;</source>
        <translation>--format takes text or json, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Diagnosi di rete in corso…</source>
        <translation>Network diagnosis in progress…</translation>
    </message>
    <message>
        <source>spiega perché nessun dispositivo viene trovato</source>
        <translation>explains why no device is found</translation>
    </message>
    <message>
        <source>Invia solo la richiesta di ricerca, da ogni scheda di rete, come Lumiscan, e scrive:
- config.ini: dove è cercato, se c&apos;è, la famiglia in uso e le righe che il programma non legge;
- la porta UDP 65530: libera, o il programma che la occupa (quando il sistema lo dice);
- ogni scheda di rete, cercata o no (e perché no), con i suoi indirizzi IPv4, se la ricerca
  è partita da lì, le risposte arrivate entro --wait, quelle dell&apos;altra famiglia e i dati
  che non sono risposte;
- su Windows le regole del firewall dell&apos;installazione e il profilo di rete di ogni scheda; su
  Linux rp_filter e i firewall locali noti, dove si leggono senza privilegi;
- l&apos;esito: una riga per ogni problema, con che cosa fare.
Senza --family la famiglia è quella di config.ini; senza config.ini si contano le risposte di
entrambe le famiglie. Il formato text è per le persone; json (chiavi config, port, search,
adapters, firewall, verdicts) è per i programmi e per l&apos;assistenza.
Stato di uscita: 0 se i dispositivi hanno risposto e non c&apos;è alcun problema, 1 se ci sono
problemi, 3 se la porta UDP 65530 è occupata.</source>
        <translation>Sends the search request and nothing else, out of every network adapter, as Lumiscan does, and writes:
- config.ini: where it is looked for, whether it is there, the family in force and the lines the
  program does not read;
- UDP port 65530: free, or the program that holds it (when the system tells);
- every network adapter, searched or not (and why not), with its IPv4 addresses, whether the search
  left by it, the answers that came within --wait, those of the other family and the data
  that are no answers;
- on Windows the installer&apos;s firewall rules and each adapter&apos;s network profile; on
  Linux rp_filter and the known local firewalls, where they can be read without privileges;
- the result: one line for each problem, with what to do.
Without --family the family is config.ini&apos;s; without config.ini the answers of both families
are counted. The text format is for people; json (keys config, port, search,
adapters, firewall, verdicts) is for programs and for support.
Exit status: 0 when devices answered and there is no problem, 1 when there are
problems, 3 when UDP port 65530 is taken.</translation>
    </message>
    <message>
        <source>formato dell&apos;uscita: text|json (predefinito: text)</source>
        <translation>output format: text|json (default: text)</translation>
    </message>
    <message>
        <source>FORMATO</source>
        <translation>FORMAT</translation>
    </message>
</context>
<context>
    <name>Diagnosis</name>
    <message>
        <source>il sistema non elenca alcun socket sulla porta</source>
        <translation>the system lists no socket on the port</translation>
    </message>
    <message>
        <source>nessun processo leggibile ha il socket aperto</source>
        <translation>no readable process has the socket open</translation>
    </message>
    <message>
        <source>i processi di un altro utente si leggono solo con i privilegi di amministratore</source>
        <translation>another user&apos;s processes can only be read with administrator privileges</translation>
    </message>
    <message>
        <source>il sistema non dice quale programma</source>
        <translation>the system does not tell which program</translation>
    </message>
    <message>
        <source>il nome del programma si legge solo con i privilegi di amministratore</source>
        <translation>the program&apos;s name can only be read with administrator privileges</translation>
    </message>
    <message>
        <source>nessun firewall noto è attivo (ufw, firewalld); nftables e iptables si leggono solo da amministratore</source>
        <translation>no known firewall is active (ufw, firewalld); nftables and iptables can only be read as administrator</translation>
    </message>
    <message>
        <source>%1 si è interrotto</source>
        <translation>%1 crashed</translation>
    </message>
    <message>
        <source>%1 non è disponibile: %2</source>
        <translation>%1 is not available: %2</translation>
    </message>
    <message>
        <source>%1 non ha risposto in %2 s</source>
        <translation>%1 did not answer within %2 s</translation>
    </message>
    <message>
        <source>PowerShell non ha elencato alcun profilo di rete (stato di uscita %1)</source>
        <translation>PowerShell listed no network profile (exit status %1)</translation>
    </message>
    <message>
        <source>netsh non dice se la regola è attiva</source>
        <translation>netsh does not tell whether the rule is enabled</translation>
    </message>
    <message>
        <source>netsh non ha detto nulla della regola (stato di uscita %1)</source>
        <translation>netsh said nothing of the rule (exit status %1)</translation>
    </message>
    <message>
        <source>netsh ha risposto: %1</source>
        <translation>netsh answered: %1</translation>
    </message>
</context>
<context>
    <name>DiagnosisDialog</name>
    <message>
        <source>Diagnosi di rete</source>
        <translation>Network diagnosis</translation>
    </message>
    <message>
        <source>Diagnosi di rete in corso…</source>
        <translation>Network diagnosis in progress…</translation>
    </message>
    <message>
        <source>Copia</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Salva…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Testo (*.txt)</source>
        <translation>Text (*.txt)</translation>
    </message>
    <message>
        <source>Salva la diagnosi</source>
        <translation>Save the diagnosis</translation>
    </message>
    <message>
        <source>Impossibile salvare la diagnosi in &quot;%1&quot;: %2</source>
        <translation>Cannot save the diagnosis in &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>DiagnosisFormat</name>
    <message>
        <source>da config.ini</source>
        <translation>from config.ini</translation>
    </message>
    <message>
        <source>da --family</source>
        <translation>from --family</translation>
    </message>
    <message>
        <source>letta da config.ini all&apos;avvio</source>
        <translation>read from config.ini at start-up</translation>
    </message>
    <message>
        <source>loopback</source>
        <translation>loopback</translation>
    </message>
    <message>
        <source>disattivata</source>
        <translation>disabled</translation>
    </message>
    <message>
        <source>non collegata</source>
        <translation>not connected</translation>
    </message>
    <message>
        <source>attiva, punto-punto</source>
        <translation>up, point-to-point</translation>
    </message>
    <message>
        <source>attiva</source>
        <translation>up</translation>
    </message>
    <message>
        <source>non cercata: loopback</source>
        <translation>not searched: loopback</translation>
    </message>
    <message>
        <source>non cercata: disattivata</source>
        <translation>not searched: disabled</translation>
    </message>
    <message>
        <source>non cercata: non collegata</source>
        <translation>not searched: not connected</translation>
    </message>
    <message>
        <source>non cercata: non trasmette broadcast</source>
        <translation>not searched: cannot broadcast</translation>
    </message>
    <message>
        <source>non inviata: porta occupata</source>
        <translation>not sent: port taken</translation>
    </message>
    <message>
        <source>instradata dal sistema</source>
        <translation>routed by the system</translation>
    </message>
    <message>
        <source>partita</source>
        <translation>sent</translation>
    </message>
    <message>
        <source>non partita: %1</source>
        <translation>not sent: %1</translation>
    </message>
    <message>
        <source>Pubblica</source>
        <translation>Public</translation>
    </message>
    <message>
        <source>Privata</source>
        <translation>Private</translation>
    </message>
    <message>
        <source>Dominio</source>
        <translation>Domain</translation>
    </message>
    <message>
        <source>%1 (PID %2)</source>
        <translation>%1 (PID %2)</translation>
    </message>
    <message>
        <source>PID %1</source>
        <translation>PID %1</translation>
    </message>
    <message>
        <source>sconosciuto</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>%1, dell&apos;utente %2</source>
        <translation>%1, of user %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>mancante</source>
        <translation>missing</translation>
    </message>
    <message>
        <source>sconosciuta: %1</source>
        <translation>unknown: %1</translation>
    </message>
    <message>
        <source>presente, attiva</source>
        <translation>present, enabled</translation>
    </message>
    <message>
        <source>presente, disattivata</source>
        <translation>present, disabled</translation>
    </message>
    <message>
        <source>presente: %1</source>
        <translation>present: %1</translation>
    </message>
    <message>
        <source>%1 (la regola di questo programma)</source>
        <translation>%1 (this program&apos;s rule)</translation>
    </message>
    <message>
        <source>%1: stato di uscita %2</source>
        <translation>%1: exit status %2</translation>
    </message>
    <message>
        <source>PROBLEMA</source>
        <translation>PROBLEM</translation>
    </message>
    <message>
        <source>Nota</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Diagnosi di rete di %1 %2</source>
        <translation>Network diagnosis of %1 %2</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>%1 (non trovato)</source>
        <translation>%1 (not found)</translation>
    </message>
    <message>
        <source>Famiglia in uso</source>
        <translation>Family in force</translation>
    </message>
    <message>
        <source>nessuna: si contano le risposte di entrambe</source>
        <translation>none: the answers of both are counted</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Type nel file</source>
        <translation>Type in the file</translation>
    </message>
    <message>
        <source>chiavi mancanti: %1</source>
        <translation>missing keys: %1</translation>
    </message>
    <message>
        <source>Errori</source>
        <translation>Errors</translation>
    </message>
    <message>
        <source>nessuno</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Righe ignorate</source>
        <translation>Ignored lines</translation>
    </message>
    <message>
        <source>nessuna</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Porta UDP %1</source>
        <translation>UDP port %1</translation>
    </message>
    <message>
        <source>Stato</source>
        <translation>State</translation>
    </message>
    <message>
        <source>usata da questo programma, %1</source>
        <translation>used by this program, %1</translation>
    </message>
    <message>
        <source>libera</source>
        <translation>free</translation>
    </message>
    <message>
        <source>occupata: %1</source>
        <translation>taken: %1</translation>
    </message>
    <message>
        <source>Programma</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Ricerca</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Inviata</source>
        <translation>Sent</translation>
    </message>
    <message>
        <source>no: senza la porta nessuna risposta può arrivare</source>
        <translation>no: without the port no answer can come</translation>
    </message>
    <message>
        <source>no: %1</source>
        <translation>no: %1</translation>
    </message>
    <message>
        <source>sì, da ogni scheda cercata</source>
        <translation>yes, out of every adapter searched</translation>
    </message>
    <message>
        <source>sì, come la instrada il sistema</source>
        <translation>yes, as the system routes it</translation>
    </message>
    <message>
        <source>Attesa</source>
        <translation>Wait</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Risposte</source>
        <translation>Answers</translation>
    </message>
    <message>
        <source>%1 (dispositivi diversi: %2)</source>
        <translation>%1 (different devices: %2)</translation>
    </message>
    <message>
        <source>Scheda</source>
        <translation>Adapter</translation>
    </message>
    <message>
        <source>Indirizzi IPv4</source>
        <translation>IPv4 addresses</translation>
    </message>
    <message>
        <source>Dispositivi</source>
        <translation>Devices</translation>
    </message>
    <message>
        <source>Famiglia 1</source>
        <translation>Family 1</translation>
    </message>
    <message>
        <source>Famiglia 2</source>
        <translation>Family 2</translation>
    </message>
    <message>
        <source>Altra famiglia</source>
        <translation>Other family</translation>
    </message>
    <message>
        <source>Non risposte</source>
        <translation>Not answers</translation>
    </message>
    <message>
        <source>Profilo di rete</source>
        <translation>Network profile</translation>
    </message>
    <message>
        <source>Schede di rete</source>
        <translation>Network adapters</translation>
    </message>
    <message>
        <source>Risposte arrivate su una scheda che il sistema non ha indicato: %1</source>
        <translation>Answers that came on an adapter the system did not name: %1</translation>
    </message>
    <message>
        <source>Windows Firewall</source>
        <translation>Windows Firewall</translation>
    </message>
    <message>
        <source>Regola «%1»</source>
        <translation>Rule &quot;%1&quot;</translation>
    </message>
    <message>
        <source>attivo</source>
        <translation>on</translation>
    </message>
    <message>
        <source>spento</source>
        <translation>off</translation>
    </message>
    <message>
        <source>Firewall per profilo</source>
        <translation>Firewall by profile</translation>
    </message>
    <message>
        <source>Profili di rete</source>
        <translation>Network profiles</translation>
    </message>
    <message>
        <source>sconosciuti: %1</source>
        <translation>unknown: %1</translation>
    </message>
    <message>
        <source>Comandi</source>
        <translation>Commands</translation>
    </message>
    <message>
        <source>Firewall</source>
        <translation>Firewall</translation>
    </message>
    <message>
        <source>Firewall locale</source>
        <translation>Local firewall</translation>
    </message>
    <message>
        <source>sconosciuto: %1</source>
        <translation>unknown: %1</translation>
    </message>
    <message>
        <source>%1 attivo</source>
        <translation>%1 active</translation>
    </message>
    <message>
        <source>Esito</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Nessun problema trovato.</source>
        <translation>No problem found.</translation>
    </message>
</context>
<context>
    <name>DiagnosisVerdicts</name>
    <message>
        <source>config.ini non c&apos;è in %1: lumiscan-cli funziona con --family, ma Lumiscan (la finestra) non parte senza. Copiarvi il config.ini di esempio.</source>
        <translation>config.ini is not in %1: lumiscan-cli works with --family, but Lumiscan (the window) does not start without it. Copy the example config.ini there.</translation>
    </message>
    <message>
        <source>config.ini non c&apos;è in %1: Lumiscan non parte senza. Copiarvi il config.ini di esempio e scrivere nella sezione [application] Type=1 o Type=2, secondo la famiglia dei dispositivi.</source>
        <translation>config.ini is not in %1: Lumiscan does not start without it. Copy the example config.ini there and write Type=1 or Type=2 in the section [application], according to the family of the devices.</translation>
    </message>
    <message>
        <source>config.ini non è valido («%1»): Lumiscan non parte così. Nella sezione [application] scrivere Type=1 o Type=2, secondo la famiglia dei dispositivi.</source>
        <translation>config.ini is not valid (&quot;%1&quot;): Lumiscan does not start like this. In the section [application] write Type=1 or Type=2, according to the family of the devices.</translation>
    </message>
    <message>
        <source>In config.ini la sezione [mail_%1] non ha %2: Lumiscan non parte. Aggiungere le chiavi mancanti come nel config.ini di esempio.</source>
        <translation>In config.ini the section [mail_%1] lacks %2: Lumiscan does not start. Add the missing keys as in the example config.ini.</translation>
    </message>
    <message>
        <source>In config.ini un valore della sezione [mail_%1] non è accettato («%2»): Lumiscan non parte. Correggerlo come spiega il config.ini di esempio.</source>
        <translation>In config.ini a value of the section [mail_%1] is not accepted (&quot;%2&quot;): Lumiscan does not start. Correct it as the example config.ini explains.</translation>
    </message>
    <message>
        <source>config.ini ha righe che Lumiscan non legge: %1. Controllare che non siano errori di battitura.</source>
        <translation>config.ini has lines that Lumiscan does not read: %1. Check that they are not typing mistakes.</translation>
    </message>
    <message>
        <source>config.ini ora dice Type=%1, ma Lumiscan è partito con la famiglia %2: riavviare Lumiscan per usare la famiglia %1.</source>
        <translation>config.ini now says Type=%1, but Lumiscan started with family %2: start Lumiscan again to use family %1.</translation>
    </message>
    <message>
        <source>--family %1 prevale su config.ini, che dice Type=%2: Lumiscan (la finestra) cerca la famiglia %2.</source>
        <translation>--family %1 prevails over config.ini, which says Type=%2: Lumiscan (the window) searches for family %2.</translation>
    </message>
    <message>
        <source>La porta UDP %1 è occupata da %2 (PID %3): chiudere quel programma (un&apos;altra copia di Lumiscan o di lumiscan-cli?) e ripetere la diagnosi.</source>
        <translation>UDP port %1 is taken by %2 (PID %3): close that program (another copy of Lumiscan or of lumiscan-cli?) and repeat the diagnosis.</translation>
    </message>
    <message>
        <source>La porta UDP %1 è occupata dal processo con PID %2 (%3): chiuderlo e ripetere la diagnosi.</source>
        <translation>UDP port %1 is taken by the process with PID %2 (%3): close it and repeat the diagnosis.</translation>
    </message>
    <message>
        <source>La porta UDP %1 è occupata da un altro programma (%2): chiudere le altre copie di Lumiscan e di lumiscan-cli e ripetere la diagnosi.</source>
        <translation>UDP port %1 is taken by another program (%2): close the other copies of Lumiscan and of lumiscan-cli and repeat the diagnosis.</translation>
    </message>
    <message>
        <source>usare --family %1</source>
        <translation>use --family %1</translation>
    </message>
    <message>
        <source>scrivere Type=%1 nella sezione [application] di %2 e riavviare Lumiscan</source>
        <translation>write Type=%1 in the section [application] of %2 and start Lumiscan again</translation>
    </message>
    <message>
        <source>La ricerca non è partita: %1. Controllare che una scheda di rete sia attiva e ripetere la diagnosi.</source>
        <translation>The search was not sent: %1. Check that a network adapter is up and repeat the diagnosis.</translation>
    </message>
    <message>
        <source>Nessuna scheda di rete è attiva (a parte loopback): la ricerca è partita come la instrada il sistema. Se i dispositivi non rispondono, collegare il loro cavo o attivare la scheda di rete.</source>
        <translation>No network adapter is up (but loopback): the search was sent as the system routes it. If the devices do not answer, plug in their cable or enable the network adapter.</translation>
    </message>
    <message>
        <source>La ricerca non è partita da %1: %2. Controllare la scheda di rete e ripetere la diagnosi.</source>
        <translation>The search was not sent out of %1: %2. Check the network adapter and repeat the diagnosis.</translation>
    </message>
    <message>
        <source>Su %1 hanno risposto dispositivi della famiglia %2 (%3), ma si cercano quelli della famiglia %4: è l&apos;errore più comune. Se sono i dispositivi da configurare, %5.</source>
        <translation>On %1 devices of family %2 answered (%3), but those of family %4 are searched for: this is the most common mistake. If they are the devices to configure, %5.</translation>
    </message>
    <message>
        <source>Su %1 rispondono anche dispositivi della famiglia %2 (%3), che con la famiglia %4 non vengono elencati; per vederli, %5.</source>
        <translation>On %1 devices of family %2 answer as well (%3), which are not listed with family %4; to see them, %5.</translation>
    </message>
    <message>
        <source>%1 non ha un indirizzo IPv4 (una rete senza DHCP): i dispositivi hanno risposto lo stesso, ma la ricerca è partita con l&apos;indirizzo di un&apos;altra scheda di rete. Conviene dare a %1 un indirizzo fisso nella rete dei dispositivi.</source>
        <translation>%1 has no IPv4 address (a network without DHCP): the devices answered all the same, but the search left with another network adapter&apos;s address. Better give %1 a fixed address in the devices&apos; network.</translation>
    </message>
    <message>
        <source>%1 non ha un indirizzo IPv4 (una rete senza DHCP) e nessun dispositivo ha risposto: dare a %1 un indirizzo fisso nella rete dei dispositivi (per esempio 192.168.1.200, maschera 255.255.255.0) e ripetere la diagnosi.</source>
        <translation>%1 has no IPv4 address (a network without DHCP) and no device answered: give %1 a fixed address in the devices&apos; network (for example 192.168.1.200, mask 255.255.255.0) and repeat the diagnosis.</translation>
    </message>
    <message>
        <source>%1 non ha un indirizzo IPv4 e nessun dispositivo vi ha risposto: se i dispositivi sono collegati lì, darle un indirizzo fisso nella loro rete.</source>
        <translation>%1 has no IPv4 address and no device answered on it: if the devices are connected there, give it a fixed address in their network.</translation>
    </message>
    <message>
        <source>%1 è un collegamento punto-punto (una VPN?): la ricerca non passa di lì. Se i dispositivi non rispondono, provare a scollegare la VPN: alcune bloccano la rete locale.</source>
        <translation>%1 is a point-to-point link (a VPN?): the search does not go that way. If the devices do not answer, try disconnecting the VPN: some block the local network.</translation>
    </message>
    <message>
        <source>%1 è disattivata: la ricerca non vi è partita. Se i dispositivi sono collegati lì, attivarla.</source>
        <translation>%1 is disabled: the search was not sent out of it. If the devices are connected there, enable it.</translation>
    </message>
    <message>
        <source>%1 non è collegata (cavo staccato o rete assente): la ricerca non vi è partita. Se i dispositivi sono lì, collegare il cavo.</source>
        <translation>%1 is not connected (cable unplugged or no network): the search was not sent out of it. If the devices are there, plug in the cable.</translation>
    </message>
    <message>
        <source>Su %1 sono arrivati datagrammi che non sono risposte di alcun dispositivo (%2): un altro programma manda dati alla porta UDP %3 da quella rete.</source>
        <translation>On %1 datagrams came that are no answer of any device (%2): another program sends data to UDP port %3 from that network.</translation>
    </message>
    <message>
        <source>Su %1 rp_filter vale 1 (rigoroso): le risposte dei dispositivi con un indirizzo fuori dalla rete della scheda (proprio quelli da reindirizzare) vengono scartate. Per vederle: sudo sysctl -w net.ipv4.conf.all.rp_filter=2 net.ipv4.conf.%1.rp_filter=2</source>
        <translation>On %1 rp_filter is 1 (strict): the answers of devices with an address outside the adapter&apos;s network (the very ones to re-address) are dropped. To see them: sudo sysctl -w net.ipv4.conf.all.rp_filter=2 net.ipv4.conf.%1.rp_filter=2</translation>
    </message>
    <message>
        <source>Hanno risposto dispositivi della famiglia 1 e della famiglia 2: Type nella sezione [application] di config.ini sceglie quale famiglia cercare.</source>
        <translation>Devices of family 1 and of family 2 answered: Type in the section [application] of config.ini chooses which family to search for.</translation>
    </message>
    <message>
        <source>Hanno risposto dispositivi della famiglia %1: in config.ini scrivere Type=%1 nella sezione [application].</source>
        <translation>Devices of family %1 answered: in config.ini write Type=%1 in the section [application].</translation>
    </message>
    <message>
        <source>come la instrada il sistema</source>
        <translation>as the system routes it</translation>
    </message>
    <message>
        <source>Nessun dispositivo ha risposto entro %1 s. Controllare che i dispositivi siano accesi e collegati alla rete di una delle schede cercate (%2); se lo sono, il firewall di questo computer può scartare le risposte (UDP in arrivo sulla porta %3).</source>
        <translation>No device answered within %1 s. Check that the devices are on and connected to the network of one of the adapters searched (%2); if they are, this computer&apos;s firewall may drop the answers (UDP coming in on port %3).</translation>
    </message>
    <message>
        <source>La regola del firewall «%1» manca: Windows Firewall scarta le risposte dei dispositivi. Reinstallare Lumiscan, oppure in un prompt dei comandi aperto come amministratore: %2</source>
        <translation>The firewall rule &quot;%1&quot; is missing: Windows Firewall drops the devices&apos; answers. Reinstall Lumiscan, or in a command prompt opened as administrator: %2</translation>
    </message>
    <message>
        <source>La regola del firewall «%1» è disattivata: Windows Firewall scarta le risposte dei dispositivi. Per attivarla, in un prompt dei comandi aperto come amministratore: netsh advfirewall firewall set rule name=&quot;%1&quot; new enable=yes</source>
        <translation>The firewall rule &quot;%1&quot; is disabled: Windows Firewall drops the devices&apos; answers. To enable it, in a command prompt opened as administrator: netsh advfirewall firewall set rule name=&quot;%1&quot; new enable=yes</translation>
    </message>
    <message>
        <source>Non è stato possibile leggere la regola del firewall «%1» (%2): controllare in Windows Defender Firewall, Impostazioni avanzate, Regole connessioni in entrata, che ci sia e sia attiva.</source>
        <translation>The firewall rule &quot;%1&quot; could not be read (%2): check in Windows Defender Firewall, Advanced settings, Inbound Rules, that it is there and enabled.</translation>
    </message>
    <message>
        <source>La rete di %1 è classificata Pubblica: se la regola del firewall vale solo per le reti private, le risposte vengono scartate. Classificarla come Privata (Impostazioni, Rete e Internet) o lasciare la regola su tutti i profili.</source>
        <translation>The network of %1 is classed Public: if the firewall rule holds for private networks only, the answers are dropped. Class it as Private (Settings, Network &amp; Internet) or leave the rule on every profile.</translation>
    </message>
    <message>
        <source>Il firewall ufw è attivo: deve lasciar entrare UDP sulla porta %1 (sudo ufw allow %1/udp).</source>
        <translation>The firewall ufw is active: it must let UDP in on port %1 (sudo ufw allow %1/udp).</translation>
    </message>
    <message>
        <source>Il firewall firewalld è attivo: deve lasciar entrare UDP sulla porta %1 (sudo firewall-cmd --permanent --add-port=%1/udp, poi sudo firewall-cmd --reload).</source>
        <translation>The firewall firewalld is active: it must let UDP in on port %1 (sudo firewall-cmd --permanent --add-port=%1/udp, then sudo firewall-cmd --reload).</translation>
    </message>
    <message>
        <source>riga %1, %2 %3 (sezione sconosciuta)</source>
        <translation>line %1, %2 %3 (unknown section)</translation>
    </message>
    <message>
        <source>riga %1, %2 %3 (chiave sconosciuta)</source>
        <translation>line %1, %2 %3 (unknown key)</translation>
    </message>
    <message>
        <source>riga %1, %2 %3 (ripetuta: vale la prima)</source>
        <translation>line %1, %2 %3 (repeated: the first counts)</translation>
    </message>
    <message>
        <source>riga %1, %2 %3 (sezione ripetuta: vale la prima)</source>
        <translation>line %1, %2 %3 (repeated section: the first counts)</translation>
    </message>
    <message>
        <source>riga %1, %2 (prima di ogni sezione)</source>
        <translation>line %1, %2 (before any section)</translation>
    </message>
    <message>
        <source>riga %1, %2 «%3» (manca «=»)</source>
        <translation>line %1, %2 &quot;%3&quot; (&quot;=&quot; is missing)</translation>
    </message>
    <message>
        <source>Nessun problema trovato. Dispositivi che hanno risposto: %1.</source>
        <translation>No problem found. Devices that answered: %1.</translation>
    </message>
</context>
<context>
    <name>DiscoverCommand</name>
    <message>
        <source>Nessun dispositivo ha risposto sulla scheda di rete &quot;%1&quot;.</source>
        <translation>No device answered on the network adapter &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Nessun dispositivo ha risposto.</source>
        <translation>No device answered.</translation>
    </message>
    <message>
        <source>elenca i dispositivi della famiglia che rispondono alla ricerca</source>
        <translation>lists the devices of the family that answer the search</translation>
    </message>
    <message>
        <source>Cerca su ogni scheda di rete, come Lumiscan, attende le risposte e scrive per ogni dispositivo
MAC, IP, nome, firmware, software, scheda di rete e una nota su ciò che va fatto: &quot;IP duplicato&quot;
(un altro dispositivo ha lo stesso indirizzo), &quot;fuori rete&quot; (l&apos;indirizzo non è in nessuna rete
della scheda), &quot;più schede di rete&quot; (lo stesso MAC risponde su più schede). Il formato table
è per le persone (colonne allineate); csv (RFC 4180, riga di intestazione
mac,ip,name,firmware,software,adapter,note) e json (un array di oggetti con le chiavi mac, ip, name,
firmware, software, adapter e i booleani ip_duplicate, foreign_subnet, several_adapters) sono per i
programmi.</source>
        <translation>Searches on every network adapter, as Lumiscan does, waits for the answers and writes for each device
MAC, IP, name, firmware, software, network adapter and a note on what needs doing: &quot;duplicate IP&quot;
(another device has the same address), &quot;outside the network&quot; (the address is in no network of the
adapter), &quot;several network adapters&quot; (the same MAC answers on more than one adapter). The format
table is for people (aligned columns); csv (RFC 4180, header row
mac,ip,name,firmware,software,adapter,note) and json (an array of objects with the keys mac, ip, name,
firmware, software, adapter and the booleans ip_duplicate, foreign_subnet, several_adapters) are for
programs.</translation>
    </message>
    <message>
        <source>solo i dispositivi che rispondono su questa scheda di rete (nome esatto, es. eth0)</source>
        <translation>only the devices that answer on this network adapter (exact name, e.g. eth0)</translation>
    </message>
    <message>
        <source>NOME</source>
        <translation>NAME</translation>
    </message>
</context>
<context>
    <name>MailCommand</name>
    <message>
        <source>Chiave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Valore</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Scheda di rete</source>
        <translation>Network adapter</translation>
    </message>
    <message>
        <source>--format vuole table, csv, json o ini, non &quot;%1&quot;</source>
        <translation>--format takes table, csv, json or ini, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>indicare un FILE di impostazioni oppure --defaults, non entrambi</source>
        <translation>give a settings FILE or --defaults, not both</translation>
    </message>
    <message>
        <source>impossibile leggere %1: %2</source>
        <translation>cannot read %1: %2</translation>
    </message>
    <message>
        <source>%1 è troppo grande per un file di impostazioni</source>
        <translation>%1 is too large for a settings file</translation>
    </message>
    <message>
        <source>%1 non è valido:</source>
        <translation>%1 is not valid:</translation>
    </message>
    <message>
        <source>mostra le impostazioni e-mail (SMTP) di un dispositivo</source>
        <translation>shows a device&apos;s e-mail (SMTP) settings</translation>
    </message>
    <message>
        <source>Chiede al dispositivo le sue impostazioni (&quot;?WSMTP&quot;) e le scrive con i nomi delle chiavi di config.ini:
ServerAddress, Account, Domain, Password, SenderAddress, ReceiverAddress, GatewayAddress, Mask, SendYes,
Authentication, nametoview. Il formato table nasconde la Password, come la finestra; table, csv e json
(un oggetto) aggiungono il MAC e la scheda di rete (mac, adapter); ini scrive righe chiave=valore che
mail set rilegge identiche, dopo un commento che nomina il dispositivo: un valore che inizia o finisce
con spazi o virgolette vi è scritto tra virgolette doppie.</source>
        <translation>Asks the device for its settings (&quot;?WSMTP&quot;) and writes them with the names of the keys of config.ini:
ServerAddress, Account, Domain, Password, SenderAddress, ReceiverAddress, GatewayAddress, Mask, SendYes,
Authentication, nametoview. The format table hides the Password, as the window does; table, csv and json
(one object) add the MAC and the network adapter (mac, adapter); ini writes key=value lines that
mail set reads back the same, after a comment naming the device: a value that begins or ends
with blanks or quotes is written there in double quotes.</translation>
    </message>
    <message>
        <source>invia le impostazioni e-mail (SMTP) a un dispositivo</source>
        <translation>sends the e-mail (SMTP) settings to a device</translation>
    </message>
    <message>
        <source>FILE: righe chiave=valore (UTF-8, UTF-16 con BOM o Windows-1252; a capo LF, CRLF o CR) con i nomi delle
chiavi di config.ini (vedere mail show); righe vuote, commenti (; o #) e intestazioni [sezione] sono
ignorati; un valore non può contenere caratteri di controllo. Gli spazi attorno a chiavi e valori
sono tolti, e così una coppia di virgolette (doppie o semplici) che racchiude il valore: un valore
che inizia o finisce con spazi o virgolette va scritto tra virgolette doppie (&quot;&apos;acc&apos;&quot; è &apos;acc&apos;),
come lo scrive mail show --format ini. Le chiavi che il file non indica mantengono i valori del
dispositivo, letti prima con &quot;?WSMTP&quot;; un valore vuoto svuota l&apos;impostazione. SendYes e
Authentication sono attivi quando valgono 1. Con --defaults si inviano i valori predefiniti della
famiglia in config.ini (quelli del pulsante Reset). Le impostazioni sono controllate come nella finestra.
Contengono la password dell&apos;account: prima di inviare si ascoltano tutte le risposte alla ricerca
(--wait), e se la ricerca parte da più schede di rete si invia solo con --adapter, sulla scheda
indicata (senza, stato 1).</source>
        <translation>FILE: key=value lines (UTF-8, UTF-16 with BOM or Windows-1252; line ends LF, CRLF or CR) with the names
of the keys of config.ini (see mail show); empty lines, comments (; or #) and [section] headers are
ignored; a value cannot hold control characters. The blanks around keys and values are removed,
and so is a pair of quotes (double or single) enclosing the value: a value that begins or ends
with blanks or quotes must be written in double quotes (&quot;&apos;acc&apos;&quot; is &apos;acc&apos;), as
mail show --format ini writes it. The keys the file leaves out keep the device&apos;s values, read
first with &quot;?WSMTP&quot;; an empty value empties the setting. SendYes and Authentication are on when
they are 1. With --defaults the default values of the family in config.ini are sent (those of the
Reset button). The settings are checked as in the window.
They hold the account&apos;s password: before sending, every answer to the search is heard out
(--wait), and if the search leaves by more than one network adapter they are sent only with
--adapter, on the adapter given (without it, status 1).</translation>
    </message>
    <message>
        <source>invia i valori predefiniti di config.ini ([mail_1] o [mail_2])</source>
        <translation>sends the default values of config.ini ([mail_1] or [mail_2])</translation>
    </message>
</context>
<context>
    <name>MailFile</name>
    <message>
        <source>riga %1</source>
        <translation>line %1</translation>
    </message>
    <message>
        <source>, chiave %1</source>
        <translation>, key %1</translation>
    </message>
    <message>
        <source>riga %1: %2</source>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <source>manca &quot;=&quot; (le righe sono chiave=valore)</source>
        <translation>&quot;=&quot; is missing (the lines are key=value)</translation>
    </message>
    <message>
        <source>chiave sconosciuta &quot;%1&quot; (ammesse: %2)</source>
        <translation>unknown key &quot;%1&quot; (allowed: %2)</translation>
    </message>
    <message>
        <source>chiave %1 ripetuta</source>
        <translation>key %1 repeated</translation>
    </message>
    <message>
        <source>riga %1, chiave %2: %3</source>
        <translation>line %1, key %2: %3</translation>
    </message>
    <message>
        <source>%1 vuole un valore (1 attivo, 0 no)</source>
        <translation>%1 takes a value (1 on, 0 off)</translation>
    </message>
</context>
<context>
    <name>MailFrm</name>
    <message>
        <source>Invio E-Mail abilitato</source>
        <translation>E-Mail sending enabled</translation>
    </message>
    <message>
        <source>Richiesta autenticazione del server di posta</source>
        <translation>Mail server requires authentication</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>MainFrm</name>
    <message>
        <source>Diagnosi di rete…</source>
        <translation>Network diagnosis…</translation>
    </message>
    <message>
        <source>Esporta elenco</source>
        <translation>Export list</translation>
    </message>
    <message>
        <source>Cerca Dispositivi</source>
        <translation>Search Devices</translation>
    </message>
    <message>
        <source>Elenco dispositivi</source>
        <translation>Device list</translation>
    </message>
    <message>
        <source>Cambia Nome</source>
        <translation>Change Name</translation>
    </message>
    <message>
        <source>Cambia IP</source>
        <translation>Change IP</translation>
    </message>
    <message>
        <source>Cambia UserName e Password</source>
        <translation>Change UserName and Password</translation>
    </message>
    <message>
        <source>Rel %1</source>
        <translation>Rel %1</translation>
    </message>
    <message>
        <source>Gestione E-Mail</source>
        <translation>E-Mail Settings</translation>
    </message>
    <message>
        <source>Nome Allarme</source>
        <translation>Alarm Name</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Copia MAC</source>
        <translation>Copy MAC</translation>
    </message>
    <message>
        <source>Copia indirizzo IP</source>
        <translation>Copy IP address</translation>
    </message>
    <message>
        <source>Copia riga</source>
        <translation>Copy row</translation>
    </message>
    <message>
        <source>Esporta elenco…</source>
        <translation>Export list…</translation>
    </message>
    <message>
        <source>Messa in servizio…</source>
        <translation>Commissioning…</translation>
    </message>
    <message>
        <source>Impossibile salvare l&apos;elenco in &quot;%1&quot;: %2</source>
        <translation>Cannot save the list in &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>NamePattern</name>
    <message>
        <source>schema non valido: dopo &quot;{&quot; si scrive n, n:02, n:03 ... e &quot;}&quot; (&quot;{{&quot; per la parentesi stessa)</source>
        <translation>invalid pattern: after &quot;{&quot; comes n, n:02, n:03 ... and &quot;}&quot; (&quot;{{&quot; for the brace itself)</translation>
    </message>
    <message>
        <source>schema non valido: &quot;}&quot; senza &quot;{&quot; (&quot;}}&quot; per la parentesi stessa)</source>
        <translation>invalid pattern: &quot;}&quot; without &quot;{&quot; (&quot;}}&quot; for the brace itself)</translation>
    </message>
</context>
<context>
    <name>PlainText</name>
    <message>
        <source>,</source>
        <comment>the decimal separator</comment>
        <translation>.</translation>
    </message>
</context>
<context>
    <name>Plan</name>
    <message>
        <source>riga %1</source>
        <translation>row %1</translation>
    </message>
    <message>
        <source>colonna %1</source>
        <translation>column %1</translation>
    </message>
    <message>
        <source>Valore non valido: lunghezza massima %1 caratteri</source>
        <translation>Invalid value: maximum length %1 characters</translation>
    </message>
    <message>
        <source>manca la riga di intestazione (%1)</source>
        <translation>the header row is missing (%1)</translation>
    </message>
    <message>
        <source>%1 (senza nome)</source>
        <translation>%1 (without a name)</translation>
    </message>
    <message>
        <source>colonna sconosciuta (ammesse: %1)</source>
        <translation>unknown column (allowed: %1)</translation>
    </message>
    <message>
        <source>colonna ripetuta</source>
        <translation>repeated column</translation>
    </message>
    <message>
        <source>manca la colonna mac</source>
        <translation>the column mac is missing</translation>
    </message>
    <message>
        <source>%1 campi, ma l&apos;intestazione ne ha %2</source>
        <translation>%1 fields, but the header has %2</translation>
    </message>
    <message>
        <source>MAC mancante</source>
        <translation>MAC missing</translation>
    </message>
    <message>
        <source>MAC ripetuto: è già alla riga %1</source>
        <translation>repeated MAC: it is already in row %1</translation>
    </message>
    <message>
        <source>indirizzo IP ripetuto: è già alla riga %1</source>
        <translation>repeated IP address: it is already in row %1</translation>
    </message>
    <message>
        <source>il piano non contiene righe di dispositivi</source>
        <translation>the plan holds no rows of devices</translation>
    </message>
</context>
<context>
    <name>RequestSender</name>
    <message>
        <source>Impossibile usare la porta UDP %1: %2</source>
        <translation>Cannot use UDP port %1: %2</translation>
    </message>
    <message>
        <source>Impossibile inviare dalla porta UDP %1: %2</source>
        <translation>Cannot send from UDP port %1: %2</translation>
    </message>
    <message>
        <source>Impossibile inviare dalla porta UDP %1 su queste schede di rete:</source>
        <translation>Cannot send from UDP port %1 on these network adapters:</translation>
    </message>
    <message>
        <source>La scheda di rete &quot;%1&quot; su cui il dispositivo ha risposto non è più disponibile: non è stato inviato nulla. Eseguire una nuova ricerca.</source>
        <translation>The network adapter &quot;%1&quot; on which the device answered is no longer available: nothing was sent. Search again.</translation>
    </message>
</context>
<context>
    <name>SetLoginCommand</name>
    <message>
        <source>riga %1 di standard input (%2)</source>
        <translation>line %1 of standard input (%2)</translation>
    </message>
    <message>
        <source>servono quattro righe su standard input: UserName attuale, Password attuale, nuovo UserName, nuova Password</source>
        <translation>four lines are needed on standard input: current UserName, current Password, new UserName, new Password</translation>
    </message>
    <message>
        <source>I quattro valori (UserName attuale, Password attuale, nuovo UserName, nuova Password) si leggono dal
terminale senza eco, oppure, se standard input non è un terminale, uno per riga da standard input;
mai dalla riga di comando, che gli altri utenti del computer possono leggere. Si leggono nella codifica
della localizzazione (di solito UTF-8): una riga che non vi è testo completo è rifiutata. Ognuno:
da %1 a %2 caratteri, senza spazi, caratteri di controllo né %3
Un messaggio su un valore lo nomina e indica la posizione di un carattere, mai il carattere.
Prima di inviare si ascoltano tutte le risposte alla ricerca (--wait): un host di un&apos;altra rete può
rispondere con qualsiasi MAC. Se la ricerca parte da più schede di rete, le credenziali si inviano
solo con --adapter, sulla scheda indicata; senza, non si invia nulla (stato 1).
Una variazione delle credenziali senza risposta non viene inviata di nuovo: se il dispositivo l&apos;avesse
eseguita, il nuovo invio con le credenziali vecchie sarebbe rifiutato.</source>
        <translation>The four values (current UserName, current Password, new UserName, new Password) are read from the
terminal without echo or, when standard input is not a terminal, one per line from standard input;
never from the command line, which the computer&apos;s other users can read. They are read in the
locale&apos;s encoding (usually UTF-8): a line that is not whole text in it is refused. Each one:
%1 to %2 characters, without spaces, control characters or %3
A message about a value names it and gives the position of a character, never the character.
Before sending, every answer to the search is heard (--wait): a host of another network can
answer with any MAC. If the search leaves by several network adapters, the credentials are sent
only with --adapter, on the adapter named; without it nothing is sent (status 1).
A change of the credentials without an answer is not sent again: had the device done
it, sending it again with the old credentials would be refused.</translation>
    </message>
</context>
<context>
    <name>SetValueCommand</name>
    <message>
        <source>%1: X.Y.Z.W con numeri da 0 a 255 (non 0.0.0.0 né 255.255.255.255), al massimo %2 caratteri.</source>
        <translation>%1: X.Y.Z.W with numbers from 0 to 255 (not 0.0.0.0 nor 255.255.255.255), at most %2 characters.</translation>
    </message>
    <message>
        <source>%1: al massimo %2 caratteri, senza %3</source>
        <translation>%1: at most %2 characters, without %3</translation>
    </message>
    <message>
        <source>

Il valore è controllato come nella finestra di Lumiscan (stesse regole, stessi messaggi) e inviato
come lo invia la finestra (spazi iniziali e finali tolti). Il dispositivo viene prima cercato: la ricerca
finisce poco dopo che ha risposto (--settle). Se lo stesso MAC risponde su più schede di rete non si
invia nulla finché --adapter non indica quale. Se ha già il valore richiesto non si invia nulla.
Se non risponde alla variazione, la si invia di nuovo (--retries), dopo averlo cercato ancora: se
mostra già il nuovo valore, la variazione è stata eseguita.</source>
        <translation>

The value is checked as in Lumiscan&apos;s window (same rules, same messages) and sent
as the window sends it (leading and trailing spaces removed). The device is searched for first: the search
ends shortly after it has answered (--settle). If the same MAC answers on several network adapters
nothing is sent until --adapter names which. If it has the value asked already, nothing is sent.
If it does not answer the change, the change is sent again (--retries), after searching for it again: if
it shows the new value already, the change was done.</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Nome non valido: lunghezza massima Account=</source>
        <translation>Invalid value: maximum length Account=</translation>
    </message>
    <message>
        <source>Nome non valido: lunghezza massima Dominio=</source>
        <translation>Invalid value: maximum length Domain=</translation>
    </message>
    <message>
        <source>Nome non valido: lunghezza massima indirizzo=</source>
        <translation>Invalid value: maximum length address=</translation>
    </message>
    <message>
        <source>Nome non valido: lunghezza minima UserName=</source>
        <translation>Invalid value: minimum length UserName=</translation>
    </message>
    <message>
        <source>Nome non valido: lunghezza massima UserName=</source>
        <translation>Invalid value: maximum length UserName=</translation>
    </message>
    <message>
        <source>Nome non valido: lunghezza minima Password=</source>
        <translation>Invalid value: minimum length Password=</translation>
    </message>
    <message>
        <source>Nome non valido: lunghezza massima Password=</source>
        <translation>Invalid value: maximum length Password=</translation>
    </message>
    <message>
        <source>NOME</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>INDIRIZZO</source>
        <translation>ADDRESS</translation>
    </message>
    <message>
        <source>UserName attuale</source>
        <translation>Current UserName</translation>
    </message>
    <message>
        <source>Inserire UserName attuale</source>
        <translation>Enter current UserName</translation>
    </message>
    <message>
        <source>Password attuale</source>
        <translation>Current Password</translation>
    </message>
    <message>
        <source>Inserire Password attuale</source>
        <translation>Enter current Password</translation>
    </message>
    <message>
        <source>Nuovo UserName</source>
        <translation>New UserName</translation>
    </message>
    <message>
        <source>Inserire nuovo UserName</source>
        <translation>Enter new UserName</translation>
    </message>
    <message>
        <source>Nuova Password</source>
        <translation>New Password</translation>
    </message>
    <message>
        <source>Inserire nuova Password</source>
        <translation>Enter new Password</translation>
    </message>
    <message>
        <source>Indirizzo del Server SMTP</source>
        <translation>SMTP Server Address</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Dominio</source>
        <translation>Domain</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>Gateway</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Mask</translation>
    </message>
    <message>
        <source>Indirizzo Mail mittente</source>
        <translation>Sender Mail Address</translation>
    </message>
    <message>
        <source>Indirizzo Mail destinatario</source>
        <translation>Recipient Mail Address</translation>
    </message>
    <message>
        <source>Nome da visualizzare in ricezione</source>
        <translation>Name shown to the recipient</translation>
    </message>
    <message>
        <source>Modifica nome di MAC: </source>
        <translation>Change name of MAC: </translation>
    </message>
    <message>
        <source>Nome attuale</source>
        <translation>Current Name</translation>
    </message>
    <message>
        <source>Nuovo Nome</source>
        <translation>New Name</translation>
    </message>
    <message>
        <source>cambia il nome di un dispositivo</source>
        <translation>changes a device&apos;s name</translation>
    </message>
    <message>
        <source>Modifica IP di MAC: </source>
        <translation>Change IP of MAC: </translation>
    </message>
    <message>
        <source>IP attuale</source>
        <translation>Current IP</translation>
    </message>
    <message>
        <source>Nuovo IP</source>
        <translation>New IP</translation>
    </message>
    <message>
        <source>cambia l&apos;indirizzo IP di un dispositivo</source>
        <translation>changes a device&apos;s IP address</translation>
    </message>
    <message>
        <source>Modifica dei parametri di accesso di MAC: </source>
        <translation>Change of the login credentials of MAC: </translation>
    </message>
    <message>
        <source>cambia UserName e Password di accesso di un dispositivo</source>
        <translation>changes a device&apos;s login UserName and Password</translation>
    </message>
    <message>
        <source>Modifica Nome IO di MAC: </source>
        <translation>Change IO name of MAC: </translation>
    </message>
    <message>
        <source>cambia il nome allarme di un dispositivo (solo famiglia 2)</source>
        <translation>changes a device&apos;s alarm name (family 2 only)</translation>
    </message>
    <message>
        <source>Invio MAIL attivabile solo per il modello con soglia</source>
        <translation>Sending MAIL can only be enabled on the model with threshold</translation>
    </message>
    <message>
        <source>Parametri SMTP di MAC: </source>
        <translation>SMTP settings of MAC: </translation>
    </message>
    <message>
        <source>invia le impostazioni e-mail (SMTP) a un dispositivo</source>
        <translation>sends the e-mail (SMTP) settings to a device</translation>
    </message>
    <message>
        <source>Variazione eseguita: attendere qualche secondo ed eseguire un refresh</source>
        <translation>Change done: wait a few seconds and refresh</translation>
    </message>
    <message>
        <source>Variazione eseguita</source>
        <translation>Change done</translation>
    </message>
    <message>
        <source>Opzione non prevista</source>
        <translation>Option not provided</translation>
    </message>
    <message>
        <source>Variazione fallita</source>
        <translation>Change failed</translation>
    </message>
    <message>
        <source>nome</source>
        <translation>name</translation>
    </message>
    <message>
        <source>indirizzo IP</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>credenziali di accesso</source>
        <translation>login credentials</translation>
    </message>
    <message>
        <source>nome allarme</source>
        <translation>alarm name</translation>
    </message>
    <message>
        <source>impostazioni e-mail</source>
        <translation>e-mail settings</translation>
    </message>
</context>
<context>
    <name>SingleChange</name>
    <message>
        <source>%1 su %2</source>
        <translation>%1 on %2</translation>
    </message>
    <message>
        <source>nessuna risposta dal dispositivo %1</source>
        <translation>no answer from device %1</translation>
    </message>
    <message>
        <source>il dispositivo %1 risponde su %2, ma la ricerca è partita da più schede di rete (%3): una password si invia solo sulla scheda indicata con --adapter; non è stato inviato nulla</source>
        <translation>the device %1 answers on %2, but the search left by more than one network adapter (%3): a password is sent only on the adapter given with --adapter; nothing was sent</translation>
    </message>
    <message>
        <source>dispositivo %1 non trovato</source>
        <translation>device %1 not found</translation>
    </message>
    <message>
        <source>il dispositivo %1 risponde su più schede di rete (%2): non è stato inviato nulla; indicare quale con --adapter</source>
        <translation>the device %1 answers on more than one network adapter (%2): nothing was sent; name which with --adapter</translation>
    </message>
    <message>
        <source>dispositivo %1 non trovato sulla scheda di rete &quot;%2&quot; (risponde su %3)</source>
        <translation>device %1 not found on the network adapter &quot;%2&quot; (it answers on %3)</translation>
    </message>
    <message>
        <source>il dispositivo %1 ha risposto sulla scheda di rete &quot;%2&quot; quando già %3 dispositivi avevano risposto: non è stato elencato, e non gli si invia nulla</source>
        <translation>the device %1 answered on the network adapter &quot;%2&quot; when %3 devices had already answered: it was not listed, and nothing is sent to it</translation>
    </message>
    <message>
        <source>Nessuna variazione: il dispositivo ha già questo valore</source>
        <translation>No change: the device already has this value</translation>
    </message>
</context>
<context>
    <name>TextEscaping</name>
    <message>
        <source>carattere %1</source>
        <translation>character %1</translation>
    </message>
    <message>
        <source>Valore non valido: caratteri di controllo non consentiti (%1)</source>
        <translation>Invalid value: control characters are not allowed (%1)</translation>
    </message>
</context>
<context>
    <name>TextFile</name>
    <message>
        <source>carattere %1</source>
        <translation>character %1</translation>
    </message>
    <message>
        <source>il testo finisce a metà di un carattere %1 (%2): forse è stato troncato</source>
        <translation>the text ends in the middle of a %1 character (%2): it may have been cut off</translation>
    </message>
    <message>
        <source>; se è scritto in Windows-1252, aggiungere un a capo alla fine</source>
        <translation>; if it is written in Windows-1252, add a line break at its end</translation>
    </message>
    <message>
        <source>byte che non formano un carattere %1, la codifica indicata dal BOM all&apos;inizio (%2)</source>
        <translation>bytes that form no %1 character, the encoding the BOM at the beginning names (%2)</translation>
    </message>
</context>
<context>
    <name>UdpLink</name>
    <message>
        <source>socket non collegato</source>
        <translation>socket not bound</translation>
    </message>
    <message>
        <source>scheda di rete non disponibile</source>
        <translation>network adapter not available</translation>
    </message>
</context>
<context>
    <name>Validation</name>
    <message>
        <source>Nome non valido: i caratteri %1 non sono consentiti</source>
        <translation>Invalid value: the characters %1 are not allowed</translation>
    </message>
    <message>
        <source>caratteri</source>
        <translation> characters</translation>
    </message>
    <message>
        <source>Il formato è: X.Y.Z.W<byte value="xd"/>
con X,Y,Z,W numeri con valore da 0 a 255<byte value="xd"/>
(indirizzo 0.0.0.0 e 255.255.255.255 non consentiti)</source>
        <translation>The format is: X.Y.Z.W<byte value="xd"/>
with X,Y,Z,W numbers from 0 to 255<byte value="xd"/>
(addresses 0.0.0.0 and 255.255.255.255 not allowed)</translation>
    </message>
    <message>
        <source>Nome non valido: il carattere &quot;%1&quot; (U+%2) non può essere inviato al dispositivo</source>
        <translation>Invalid value: the character &quot;%1&quot; (U+%2) cannot be sent to the device</translation>
    </message>
    <message>
        <source>Nome non valido: il carattere in posizione %1 non può essere inviato al dispositivo</source>
        <translation>Invalid value: the character at position %1 cannot be sent to the device</translation>
    </message>
    <message>
        <source>Nome non valido: il carattere in posizione %1 di %2 non può essere inviato al dispositivo</source>
        <translation>Invalid value: the character at position %1 of %2 cannot be sent to the device</translation>
    </message>
    <message>
        <source>MAC non valido: sei numeri da 0 a 255 separati da punti</source>
        <translation>Invalid MAC: six numbers from 0 to 255 separated by dots</translation>
    </message>
    <message>
        <source>MAC non valido: &quot;%1&quot; (sei numeri da 0 a 255 separati da punti)</source>
        <translation>Invalid MAC: &quot;%1&quot; (six numbers from 0 to 255 separated by dots)</translation>
    </message>
</context>
</TS>
