import { FileText } from 'lucide-preact';
import { DocumentUploader } from './DocumentUploader';
import type { OnboardingDocument } from './onboarding-form';
import { StepHeading } from './StepHeading';

/** Step 4: the optional verification documents, once the business exists. */
export function DocumentsStep({
  businessId,
  onDocuments,
}: {
  businessId: string | null;
  onDocuments: (documents: OnboardingDocument[]) => void;
}) {
  return (
    <div>
      <StepHeading
        title="Documentos (Opcional)"
        icon={FileText}
        line="Sube documentos para verificar tu negocio y recibir una insignia de confianza"
      />
      {businessId && <DocumentUploader businessId={businessId} onChange={onDocuments} />}
    </div>
  );
}
