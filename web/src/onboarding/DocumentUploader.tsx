import { CircleAlert, CircleCheck, FileText, Image, LoaderCircle, Trash2, Upload } from 'lucide-preact';
import { useRef, useState } from 'preact/hooks';
import type { DocumentType } from '../backend';
import { BRAND_TEXT } from '../ui/form';
import { toast } from '../ui/toast';
import { documentStoragePath, VERIFICATION_DOCUMENT_KINDS, type DocumentKind } from './document-kinds';
import { removeDocumentFile, uploadDocumentFile } from './document-uploads';
import type { OnboardingDocument } from './onboarding-form';

export interface DocumentUploaderProps {
  businessId: string;
  /** Told the whole list of this visit's files after every change. */
  onChange: (documents: OnboardingDocument[]) => void;
}

/** A file uploaded during this visit; the storage path is its identity. */
interface UploadedFile {
  path: string;
  name: string;
  kind: DocumentType;
  url: string;
}

const asDocuments = (files: readonly UploadedFile[]): OnboardingDocument[] =>
  files.map((f) => ({ type: f.kind, url: f.url, name: f.name, path: f.path }));

const orUnknown = (message: string) => message || 'Desconocido';

/** One card per kind of verification document, each with its upload control and its files. */
export function DocumentUploader({ businessId, onChange }: DocumentUploaderProps) {
  // The list lives in a ref as well: uploads finish in any order and each must add to the latest.
  const files = useRef<UploadedFile[]>([]);
  const [shown, setShown] = useState<UploadedFile[]>([]);
  const [uploading, setUploading] = useState<ReadonlySet<DocumentType>>(new Set());

  const publish = (next: UploadedFile[]) => {
    files.current = next;
    setShown(next);
    onChange(asDocuments(next));
  };
  const mark = (kind: DocumentType, on: boolean) =>
    setUploading((current) => {
      const next = new Set(current);
      if (on) next.add(kind);
      else next.delete(kind);
      return next;
    });

  const upload = async (kind: DocumentType, file: File) => {
    if (!businessId) {
      toast.error('Error: No hay ID de negocio');
      return;
    }
    const path = documentStoragePath(businessId, kind, Date.now(), file.name);
    const id = toast.loading('Subiendo documento...');
    mark(kind, true);
    try {
      const outcome = await uploadDocumentFile(path, file);
      if (outcome.error !== null) {
        toast.error(`Error al subir: ${orUnknown(outcome.error)}`, { id });
        return;
      }
      publish([...files.current, { path, name: file.name, kind, url: outcome.url }]);
      toast.success('Documento subido correctamente', { id });
    } finally {
      mark(kind, false);
    }
  };

  const remove = async (file: UploadedFile) => {
    const id = toast.loading('Eliminando documento...');
    const error = await removeDocumentFile(file.path);
    if (error !== null) {
      toast.error(`Error al eliminar: ${orUnknown(error)}`, { id });
      return;
    }
    publish(files.current.filter((f) => f.path !== file.path));
    toast.success('Documento eliminado', { id });
  };

  return (
    <div class="space-y-4">
      {VERIFICATION_DOCUMENT_KINDS.map((kind) => (
        <KindCard
          key={kind.id}
          kind={kind}
          files={shown.filter((f) => f.kind === kind.id)}
          uploading={uploading.has(kind.id)}
          onFile={(file) => void upload(kind.id, file)}
          onRemove={(file) => void remove(file)}
        />
      ))}
      <div class="flex items-start gap-2.5 rounded-lg border border-sky-500/30 bg-sky-500/10 p-3 text-sm text-sky-800 dark:text-sky-200">
        <CircleAlert class="mt-0.5 size-4 shrink-0" aria-hidden="true" />
        <p>Tus documentos almacenados de forma segura y solo serán utilizados para la verificación de tu negocio.</p>
      </div>
    </div>
  );
}

interface KindCardProps {
  kind: DocumentKind;
  files: UploadedFile[];
  uploading: boolean;
  onFile: (file: File) => void;
  onRemove: (file: UploadedFile) => void;
}

function KindCard({ kind, files, uploading, onFile, onRemove }: KindCardProps) {
  const chooser = useRef<HTMLInputElement>(null);
  const has = files.length > 0;
  const Glyph = kind.icon === 'picture' ? Image : FileText;
  const titleId = `doc-${kind.id}-title`;
  return (
    <section
      aria-labelledby={titleId}
      class={`rounded-xl border-2 border-dashed p-4 transition-colors ${has ? 'border-primary/60 bg-primary/5' : 'border-border bg-card/40'}`}
    >
      <div class="flex items-start gap-3">
        <span
          class={`flex size-10 shrink-0 items-center justify-center rounded-lg ${has ? `bg-primary/20 ${BRAND_TEXT}` : 'bg-muted text-muted-foreground'}`}
        >
          <Glyph class="size-5" aria-hidden="true" />
        </span>
        <div class="min-w-0 flex-1">
          <div class="flex flex-wrap items-center gap-2">
            <h3 id={titleId} class="text-sm font-semibold">
              {kind.name}
            </h3>
            {has ? <ReadyBadge /> : kind.required && <RequiredBadge />}
          </div>
          <p class="mt-0.5 text-xs text-muted-foreground">{kind.description}</p>
        </div>
        {!has && (
          <>
            <input
              ref={chooser}
              id={`file-${kind.id}`}
              type="file"
              accept={kind.accept}
              disabled={uploading}
              class="hidden"
              onChange={(event) => {
                const input = event.currentTarget;
                const file = input.files?.[0];
                // Emptied at once, so choosing the same file again fires another change.
                input.value = '';
                if (file) onFile(file);
              }}
            />
            <button
              type="button"
              disabled={uploading}
              aria-busy={uploading}
              aria-label={`Subir ${kind.name}`}
              onClick={() => chooser.current?.click()}
              class="inline-flex h-9 shrink-0 cursor-pointer items-center gap-1.5 rounded-lg border border-border bg-card px-3 text-sm font-medium shadow-xs transition hover:bg-muted disabled:cursor-not-allowed disabled:opacity-50"
            >
              {uploading ? (
                <LoaderCircle class="size-4 animate-spin" aria-hidden="true" />
              ) : (
                <Upload class="size-4" aria-hidden="true" />
              )}
              Subir
            </button>
          </>
        )}
      </div>
      {has && (
        <ul class="mt-3 space-y-2">
          {files.map((file) => (
            <li key={file.path} class="flex items-center gap-2 rounded-lg bg-background/60 px-3 py-2 text-sm">
              <FileText class={`size-4 shrink-0 ${BRAND_TEXT}`} aria-hidden="true" />
              <span class="min-w-0 flex-1 truncate" title={file.name}>
                {file.name}
              </span>
              <button
                type="button"
                aria-label={`Eliminar ${file.name}`}
                onClick={() => onRemove(file)}
                class="inline-flex size-8 shrink-0 cursor-pointer items-center justify-center rounded-md text-muted-foreground transition hover:bg-red-500/10 hover:text-red-600 dark:hover:text-red-400"
              >
                <Trash2 class="size-4" aria-hidden="true" />
              </button>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}

function RequiredBadge() {
  return (
    <span class="rounded-full bg-amber-500/15 px-2 py-0.5 text-[11px] font-semibold text-amber-800 dark:text-amber-300">
      Requerido
    </span>
  );
}

function ReadyBadge() {
  return (
    <span
      class={`inline-flex items-center gap-1 rounded-full bg-primary/15 px-2 py-0.5 text-[11px] font-semibold ${BRAND_TEXT}`}
    >
      <CircleCheck class="size-3" aria-hidden="true" />
      Listo
    </span>
  );
}
